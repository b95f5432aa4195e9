/*
 * Models the host's viewers and its pick-client list as COM objects. ViewerManager creates a
 * Viewer for each match and calls Init before handing it out; the flag given there then decides
 * which interfaces QueryInterfaceExtra grants. PickProviderCollection is a single object seen from
 * two sides, one interface for reading and one for changing.
 */
#pragma once
// Viewers, the viewer manager and the pick-provider collection.
#include <string>
#include <vector>
#include "framework/ComObject.h"
#include "host.h"

// A viewer of the scene. It answers IViewerPickClient only when the scene gives it one.
class Viewer : public fw::ObjectRoot, public IPersist, public IViewerPickClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IPersist>>;

    // Call it before the object is handed out: a COM object must not gain or lose interfaces while
    // clients hold it.
    void Init(std::string role, bool pickClient) {
        role_ = std::move(role);
        pickClient_ = pickClient;
    }
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP GetClassID(CLSID* clsid) override;
    // No type information: pick clients travel in dispatch collections but are never invoked.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetViewerRole(BSTR* role) override;

private:
    std::string role_;
    // Init overwrites this default; without Init a Viewer grants the pick interfaces and has an
    // empty role.
    bool pickClient_ = true;
};

class ViewerManager : public fw::ObjectRoot, public IHBXViewerManager {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXViewerManager>>;
    STDMETHODIMP GetViewersByRole(BSTR role, short* count, IUnknown*** viewers) override;
};

class PickProviderCollection : public fw::ObjectRoot, public IPickProviderCollection, public IPickProviderList {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IPickProviderCollection>, fw::Iface<IPickProviderList>>;

    STDMETHODIMP GetCount(long* count) override;
    STDMETHODIMP GetProviderAt(long index, IViewerPickClient** client) override;
    STDMETHODIMP GetCursor(IPicture** cursor) override;
    STDMETHODIMP AddPickClient(IViewerPickClient* client) override;
    STDMETHODIMP SetCursor(IPicture* cursor) override;
    STDMETHODIMP RemoveAll() override;

private:
    // Clients stay in the order they were added, and that position is the index GetProviderAt
    // takes.
    std::vector<fw::ComPtr<IViewerPickClient>> clients_;
    fw::ComPtr<IPicture> cursor_;
};
