/*
 * Answers queries for viewers by role and keeps a list of pick clients with one cursor.
 * ViewerManager filters the viewers of the shared HostState scene, wraps each match in a new
 * Viewer and hands the caller an allocated array of references. PickProviderCollection keeps one
 * set of data behind two interfaces: what AddPickClient, SetCursor and RemoveAll change, GetCount,
 * GetProviderAt and GetCursor read back. The changing methods and the role query run inside
 * HostMethodOf; the plain getters do not.
 */
#include "Viewers.h"

#include <objbase.h>
#include "framework/Hresult.h"
#include "framework/Bstr.h"
#include "HostState.h"

HRESULT Viewer::QueryInterfaceExtra(REFIID riid, void** ppv) {
    // The interface table lists IPersist alone, so a viewer without a pick client refuses
    // IDispatch as well as IViewerPickClient.
    if (!pickClient_ || (riid != IID_IViewerPickClient && riid != IID_IDispatch)) return E_NOINTERFACE;
    auto* client = static_cast<IViewerPickClient*>(this);
    client->AddRef();
    *ppv = client;
    return S_OK;
}

STDMETHODIMP Viewer::GetClassID(CLSID* clsid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, clsid);
    *clsid = GUID_NULL;
    return S_OK;
}

STDMETHODIMP Viewer::GetTypeInfoCount(UINT* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = 0;
    return S_OK;
}

STDMETHODIMP Viewer::GetViewerRole(BSTR* role) {
    FW_RETURN_HR_IF_NULL(E_POINTER, role);
    return fw::NarrowToBstrOut(role_, role);
}

STDMETHODIMP ViewerManager::GetViewersByRole(BSTR role, short* count, IUnknown*** viewers) {
    const std::string which = fw::NarrowFromBstr(role);
    return HostMethodOf(
        "IHBXViewerManager::GetViewersByRole",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, count);
            FW_RETURN_HR_IF_NULL(E_POINTER, viewers);
            *count = 0;
            *viewers = nullptr;
            std::vector<fw::ComPtr<IUnknown>> found;
            for (const auto& v : HostState::the().scene.viewers) {
                if (v.role != which) continue;
                fw::ObjectPtr<Viewer> viewer;
                FW_RETURN_IF_FAILED(fw::MakeObject<Viewer>(viewer));
                viewer->Init(v.role, v.pickClient);
                // Viewer inherits IUnknown through two bases, so the cast names IPersist to pick
                // one.
                found.emplace_back(static_cast<IPersist*>(viewer.get()));
            }
            // No match is a success: the count stays 0 and the array null.
            if (found.empty()) return S_OK;
            auto* array = static_cast<IUnknown**>(::CoTaskMemAlloc(found.size() * sizeof(IUnknown*)));
            FW_RETURN_HR_IF_NULL(E_OUTOFMEMORY, array);
            // Ownership moves after the allocation has worked; if it fails, the smart pointers
            // still release the viewers. The caller must release each element and free the array
            // with CoTaskMemFree.
            for (size_t i = 0; i < found.size(); ++i) array[i] = found[i].detach();
            *viewers = array;
            *count = static_cast<short>(found.size());
            return S_OK;
        },
        which);
}

STDMETHODIMP PickProviderCollection::GetCount(long* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = static_cast<long>(clients_.size());
    return S_OK;
}

STDMETHODIMP PickProviderCollection::GetProviderAt(long index, IViewerPickClient** client) {
    FW_RETURN_HR_IF_NULL(E_POINTER, client);
    *client = nullptr;
    // With two clients, 0 and 1 are valid; 2 or -1 fails and leaves the null set above.
    if (index < 0 || static_cast<size_t>(index) >= clients_.size()) return E_INVALIDARG;
    return clients_[static_cast<size_t>(index)].copy_to(client);
}

STDMETHODIMP PickProviderCollection::GetCursor(IPicture** cursor) {
    FW_RETURN_HR_IF_NULL(E_POINTER, cursor);
    return cursor_.copy_to(cursor);
}

STDMETHODIMP PickProviderCollection::AddPickClient(IViewerPickClient* client) {
    return HostMethodOf("IPickProviderList::AddPickClient", [&] {
        FW_RETURN_HR_IF_NULL(E_POINTER, client);
        // Duplicates are not looked for: a client added twice is counted twice.
        clients_.emplace_back(client);
        return S_OK;
    });
}

STDMETHODIMP PickProviderCollection::SetCursor(IPicture* cursor) {
    return HostMethodOf(
        "IPickProviderList::SetCursor",
        [&] {
            cursor_.reset(cursor);
            return S_OK;
        },
        static_cast<const void*>(cursor));
}

STDMETHODIMP PickProviderCollection::RemoveAll() {
    return HostMethodOf("IPickProviderList::RemoveAll", [&] {
        // The cursor stays set; just the clients go.
        clients_.clear();
        return S_OK;
    });
}
