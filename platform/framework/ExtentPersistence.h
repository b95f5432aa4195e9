// Persistence of a visual control's extent (HIMETRIC): IPersistStreamInit, and
// IPersistStorage through one stream named "Contents". Stream, little-endian:
// version (written 0x0E00), width, height; 12 bytes.
//
// Table rows: fw::Iface<IPersistStreamInit, IPersist>, fw::Iface<IPersistStorage>.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

namespace fw {

class ExtentPersistence : public IPersistStreamInit, public IPersistStorage {
public:
    static constexpr DWORD kVersion = 0x0E00;
    static constexpr ULONG kStreamSize = 12;

    SIZEL Extent() const noexcept { return m_sizeExtent; }
    void SetExtent(SIZEL extent) noexcept {
        m_sizeExtent = extent;
        m_bRequiresSave = true;
    }

    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override;
    // IPersistStreamInit
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;
    // IPersistStorage
    STDMETHODIMP InitNew(IStorage* storage) override;
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* storage) override;
    STDMETHODIMP HandsOffStorage() override;

protected:
    ExtentPersistence(const CLSID& clsid, SIZEL initialExtent) noexcept : m_sizeExtent(initialExtent), m_clsid(clsid) {}
    ~ExtentPersistence() = default;

    SIZEL m_sizeExtent;
    bool m_bRequiresSave = false;

private:
    CLSID m_clsid;
};

}  // namespace fw
