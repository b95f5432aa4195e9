/*
 * Builds an in-process host out of COM objects whose counts and logs a test can read directly.
 * FakeApplication creates the focus manager and the viewer manager while it is being constructed
 * and gives them out through its two lookup methods; the focus manager in turn holds the event
 * source. A client walks from the application to the focus manager to the connection point, and
 * the test inspects the same objects through their public members. The viewers share one counter
 * that lives in the viewer manager, so that manager must outlive the viewers it hands out.
 */
#pragma once
// A host application of the tests' own, for what the simulated host does not show: how
// many sinks its event source still holds, which focus calls it got, whether every viewer
// it handed out came back. Viewers count themselves alive in `live`.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <string>
#include <vector>

#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/ConnectionPointContainer.h"
#include "framework/Hresult.h"
#include "HostApi.h"

class FakeEventSource : public fw::ObjectRoot, public fw::ConnectionPointContainer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IConnectionPointContainer>>;
    // The single connection point sits at index 0, which is the index Sinks() reads.
    FakeEventSource() : fw::ConnectionPointContainer({&DIID_HBXSelectionEvents}) {}
    size_t Sinks() { return Point(0).ConnectionCount(); }
};

class FakeFocusManager : public fw::ObjectRoot, public ISelectionFocusManager {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<ISelectionFocusManager>>;
    HRESULT FinalConstruct() { return fw::MakeObject<FakeEventSource>(source); }
    // The client is neither stored nor called back, so this host can't take the focus away on its
    // own. The fixed cookie 7 lets a log entry of "ReleaseFocus 7" show that the caller gave back
    // the cookie it received here.
    STDMETHODIMP TakeFocus(IPickProviderCollection*, IHBXUIFocusClient* client, DWORD* cookie, long* active) override {
        if (!client || !cookie || !active) return E_POINTER;
        calls.push_back("TakeFocus");
        *cookie = 7;
        *active = 1;
        return S_OK;
    }
    STDMETHODIMP ReleaseFocus(DWORD cookie) override {
        calls.push_back("ReleaseFocus " + std::to_string(cookie));
        return S_OK;
    }
    STDMETHODIMP GetEventSource(IUnknown** out) override {
        return source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
    }
    fw::ObjectPtr<FakeEventSource> source;
    std::vector<std::string> calls;
};

class FakeViewer : public fw::ObjectRoot, public IPersist, public IViewerPickClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IPersist>>;
    FakeViewer(int* live, bool pickClient) : m_live(live), m_pickClient(pickClient) { ++*m_live; }
    ~FakeViewer() { --*m_live; }
    // Interfaces lists IPersist alone, so the pick client and its IDispatch are answered here, and
    // just for viewers built with pickClient set. The others refuse with E_NOINTERFACE.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (!m_pickClient || (riid != IID_IViewerPickClient && riid != IID_IDispatch)) return E_NOINTERFACE;
        auto* client = static_cast<IViewerPickClient*>(this);
        client->AddRef();
        *ppv = client;
        return S_OK;
    }
    STDMETHODIMP GetClassID(CLSID* clsid) override { return *clsid = GUID_NULL, S_OK; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetViewerRole(BSTR*) override { return E_NOTIMPL; }

private:
    int* m_live;
    bool m_pickClient;
};

// Every role has two viewers, one with a pick client and one without.
class FakeViewerManager : public fw::ObjectRoot, public IHBXViewerManager {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXViewerManager>>;
    // The caller takes over both the array, to be freed with CoTaskMemFree, and one reference on
    // each entry. The role is ignored.
    STDMETHODIMP GetViewersByRole(BSTR, short* count, IUnknown*** viewers) override {
        auto* array = static_cast<IUnknown**>(::CoTaskMemAlloc(2 * sizeof(IUnknown*)));
        FW_RETURN_HR_IF_NULL(E_OUTOFMEMORY, array);
        for (int i = 0; i < 2; ++i) {
            fw::ObjectPtr<FakeViewer> viewer;
            FW_RETURN_IF_FAILED(fw::MakeObject<FakeViewer>(viewer, &live, i == 0));
            // detach() passes the creation reference to the caller. The cast picks one of the two
            // IUnknown bases of FakeViewer, since a direct conversion would be ambiguous.
            array[i] = static_cast<IPersist*>(viewer.detach());
        }
        *count = 2;
        *viewers = array;
        return S_OK;
    }
    int live = 0;
};

class FakeApplication : public fw::ObjectRoot, public IHBXApplication, public IHostObjectServer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXApplication>, fw::Iface<IHostObjectServer>>;
    HRESULT FinalConstruct() {
        FW_RETURN_IF_FAILED(fw::MakeObject<FakeFocusManager>(focus));
        return fw::MakeObject<FakeViewerManager>(viewers);
    }
    STDMETHODIMP GetHBXObject(BSTR name, REFIID riid, IUnknown** object) override {
        *object = nullptr;
        if (fw::NarrowFromBstr(name) != "Viewer Manager") return E_INVALIDARG;
        return viewers->QueryInterface(riid, reinterpret_cast<void**>(object));
    }
    // The lookup goes by id; the name is ignored. An unknown id leaves the out pointer null.
    STDMETHODIMP GetHostObject(REFGUID id, BSTR, REFIID riid, IUnknown** object) override {
        *object = nullptr;
        if (id != GUID_SelectionFocusManager) return E_INVALIDARG;
        return focus->QueryInterface(riid, reinterpret_cast<void**>(object));
    }
    fw::ObjectPtr<FakeFocusManager> focus;
    fw::ObjectPtr<FakeViewerManager> viewers;
};
