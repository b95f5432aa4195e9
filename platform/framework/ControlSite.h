// The site of one ActiveX control hosted inside a composite control's dialog: client site,
// in-place site, control site and the ambient properties. Its window (class
// kControlSiteClass, made by the dialog manager from a prepared DialogTemplate) creates the
// control at WM_CREATE, loads it from the item's init data, in-place activates it to fill the
// window, keeps it sized with the window, and tears it down at WM_NCDESTROY: events
// unadvised, control closed, site released.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"
#include "framework/DialogTemplate.h"
#include "framework/MessageMap.h"

namespace fw {

class ControlSite : public ObjectRoot,
                    public IOleClientSite,
                    public IOleInPlaceSite,
                    public IOleControlSite,
                    public IDispatch {
public:
    using Interfaces = InterfaceTable<Iface<IOleClientSite>, Iface<IOleInPlaceSite, IOleWindow>, Iface<IOleControlSite>,
                                      Iface<IDispatch>>;

    // Registers the site window class of the module (once); false when that fails.
    static bool RegisterWindowClass();
    // The site behind a site window; null for any other window.
    static ControlSite* FromWindow(HWND window) noexcept;

    HRESULT QueryControl(REFIID iid, void** out) const;
    // Connects `sink` to the control's connection point `iid` (IID_NULL: its default
    // source, from IProvideClassInfo2). The site unadvises it at teardown.
    HRESULT AdviseEvents(IUnknown* sink, REFIID iid);
    HRESULT UnadviseEvents();
    // Tells the control an ambient property changed (IOleControl::OnAmbientPropertyChange);
    // S_FALSE when it is no IOleControl.
    HRESULT AmbientPropertyChanged(DISPID id);

    void FinalRelease();

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;

    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
    STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDispatch: the ambient properties.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    std::optional<LRESULT> OnCreate(WPARAM, LPARAM create);
    std::optional<LRESULT> OnSize(UINT type, SIZE client);
    std::optional<LRESULT> OnSetFocus(HWND losing);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
    COLORREF AmbientBackColor() const;
    HRESULT CreateControl(HWND window, const HostedControlInit& init);
    void Teardown() noexcept;

    HWND m_hWnd = nullptr;
    ComPtr<IUnknown> m_control;
    ComPtr<IOleObject> m_object;
    ComPtr<IOleInPlaceObject> m_inPlace;
    Connection m_events;
};

}  // namespace fw
