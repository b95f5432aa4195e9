/*
 * Saves and restores a control's extent as three little-endian 32-bit values: version, width,
 * height. The storage overloads open or create one named stream and pass it to the stream
 * overloads, so both forms share a format. A dirty flag is cleared by loading, by initialising and
 * by saves that ask for it.
 */
#include "framework/ExtentPersistence.h"

#include "framework/ComPtr.h"
#include "framework/Hresult.h"

namespace fw {
namespace {

constexpr wchar_t kContents[] = L"Contents";

// Assembles the value byte by byte, independent of alignment and byte order: 01 02 00 00 gives
// 513.
DWORD ReadLe32(const BYTE* p) noexcept {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}
void WriteLe32(BYTE* p, DWORD v) noexcept {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

STDMETHODIMP ExtentPersistence::GetClassID(CLSID* clsid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, clsid);
    *clsid = m_clsid;
    return S_OK;
}

STDMETHODIMP ExtentPersistence::IsDirty() { return m_bRequiresSave ? S_OK : S_FALSE; }

STDMETHODIMP ExtentPersistence::Load(IStream* stream) {
    FW_RETURN_HR_IF_NULL(E_POINTER, stream);
    BYTE data[kStreamSize] = {};
    ULONG got = 0;
    if (FAILED(stream->Read(data, 4, &got)) || got < 4) return E_FAIL;
    // Older versions are accepted and read with the same layout; a newer one is refused before the
    // extent is read.
    if (ReadLe32(data) > kVersion) return E_FAIL;
    // A stream cut short after the version word is refused too: the extent stays as it was.
    got = 0;
    if (FAILED(stream->Read(data + 4, 8, &got)) || got < 8) return E_FAIL;
    m_sizeExtent.cx = static_cast<LONG>(ReadLe32(data + 4));
    m_sizeExtent.cy = static_cast<LONG>(ReadLe32(data + 8));
    m_bRequiresSave = false;
    return S_OK;
}

STDMETHODIMP ExtentPersistence::Save(IStream* stream, BOOL clearDirty) {
    FW_RETURN_HR_IF_NULL(E_POINTER, stream);
    BYTE data[kStreamSize];
    WriteLe32(data, kVersion);
    // Negative values survive the round trip through DWORD, because Load casts them back to LONG.
    WriteLe32(data + 4, static_cast<DWORD>(m_sizeExtent.cx));
    WriteLe32(data + 8, static_cast<DWORD>(m_sizeExtent.cy));
    ULONG written = 0;
    FW_RETURN_IF_FAILED(stream->Write(data, kStreamSize, &written));
    // A short write can come with a success code, so the count is checked before the dirty flag is
    // cleared.
    if (written != kStreamSize) return STG_E_MEDIUMFULL;
    if (clearDirty) m_bRequiresSave = false;
    return S_OK;
}

STDMETHODIMP ExtentPersistence::GetSizeMax(ULARGE_INTEGER* size) {
    FW_RETURN_HR_IF_NULL(E_POINTER, size);
    size->QuadPart = kStreamSize;
    return S_OK;
}

// Leaves the extent as it is; only the dirty flag is reset.
STDMETHODIMP ExtentPersistence::InitNew() {
    m_bRequiresSave = false;
    return S_OK;
}

STDMETHODIMP ExtentPersistence::InitNew(IStorage* storage) {
    FW_RETURN_HR_IF_NULL(E_POINTER, storage);
    return InitNew();
}

STDMETHODIMP ExtentPersistence::Load(IStorage* storage) {
    FW_RETURN_HR_IF_NULL(E_POINTER, storage);
    ComPtr<IStream> stream;
    // Streams in a compound file have to be opened for exclusive access.
    FW_RETURN_IF_FAILED(storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put()));
    return Load(stream.get());
}

STDMETHODIMP ExtentPersistence::Save(IStorage* storage, BOOL) {
    FW_RETURN_HR_IF_NULL(E_POINTER, storage);
    ComPtr<IStream> stream;
    FW_RETURN_IF_FAILED(
        storage->CreateStream(kContents, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put()));
    // TRUE clears the dirty flag as soon as the stream is written, without waiting for
    // SaveCompleted.
    return Save(stream.get(), TRUE);
}

STDMETHODIMP ExtentPersistence::SaveCompleted(IStorage*) { return S_OK; }
STDMETHODIMP ExtentPersistence::HandsOffStorage() { return S_OK; }

}  // namespace fw
