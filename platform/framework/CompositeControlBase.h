// The ActiveX control behind every composite control: a windowed control whose window is
// a child dialog made from the control's dialog resource (with the library's resources),
// in-place activated in its container. It persists only its extent (HIMETRIC), which
// starts as the dialog's size. Connection point 0 is IPropertyNotifySink, the control's
// event interfaces follow in the order it gives.
//
// A control derives from fw::CompositeControl<T> (CompositeControl.h), which routes the
// dialog's messages through T's message map; this class holds what does not depend on T.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>
#include <initializer_list>
#include <optional>
#include <span>

#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/ConnectionPointContainer.h"
#include "framework/ExtentPersistence.h"
#include "framework/MessageMap.h"
#include "framework/UniqueAny.h"

namespace fw {

class CompositeControlBase : public ObjectRoot,
                             public IViewObjectEx,
                             public IOleInPlaceObjectWindowless,
                             public IOleInPlaceActiveObject,
                             public IOleControl,
                             public IOleObject,
                             public ExtentPersistence,
                             public ConnectionPointContainer,
                             public ISpecifyPropertyPages,
                             public IQuickActivate,
                             public IDataObject,
                             public IProvideClassInfo2 {
public:
    // The control behind one of its dialog windows; null for any other window.
    static CompositeControlBase* FromWindow(HWND dialog) noexcept;
    // The dialog window, while the control is in-place active.
    HWND WindowHandle() const noexcept { return m_hWnd; }
    bool InPlaceActive() const noexcept { return m_hWnd != nullptr; }
    IOleClientSite* ClientSite() const noexcept { return m_clientSite.get(); }
    // The container's ambient back colour (DISPID_AMBIENT_BACKCOLOR); the dialog face
    // colour when the container offers none.
    COLORREF BackColor() const noexcept { return m_backColor; }
    // The dialog's child that gets the focus when the control does; null: the first tab item.
    void RememberFocus(HWND child) noexcept { m_focusChild = child; }
    HWND RememberedFocus() const noexcept { return m_focusChild; }
    // The ActiveX control hosted in the dialog's item `id` (created from the dialog resource
    // and its init data when the dialog was made).
    HRESULT QueryHostedControl(int id, REFIID iid, void** out) const;
    // Connects `sink` to that control's events (IID_NULL: its default source); the
    // connection ends when the dialog goes.
    HRESULT AdviseHostedControl(int id, IUnknown* sink, REFIID iid = IID_NULL);

    // A control that has its own calls these first.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IViewObject, IViewObject2, IViewObjectEx
    STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDc, HDC dc,
                      LPCRECTL bounds, LPCRECTL wBounds, BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR),
                      ULONG_PTR contArg) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;
    STDMETHODIMP GetRect(DWORD aspect, LPRECTL rect) override;
    STDMETHODIMP GetViewStatus(DWORD* status) override;
    STDMETHODIMP QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG closeHint, DWORD* result) override;
    STDMETHODIMP QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG closeHint, DWORD* result) override;
    STDMETHODIMP GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override {
        return E_NOTIMPL;
    }

    // IOleWindow, IOleInPlaceObject, IOleInPlaceObjectWindowless
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
    // A windowed control: the container never needs to forward window messages.
    STDMETHODIMP OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }
    STDMETHODIMP GetDropTarget(IDropTarget**) override { return E_NOTIMPL; }

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG msg) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent, LPCRECT position) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advises) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ISpecifyPropertyPages: none.
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // IQuickActivate
    STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    STDMETHODIMP SetContentExtent(LPSIZEL size) override;
    STDMETHODIMP GetContentExtent(LPSIZEL size) override;

    // IDataObject: only data advises; the control renders no clipboard formats.
    STDMETHODIMP GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP DUnadvise(DWORD cookie) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;

    // IProvideClassInfo, IProvideClassInfo2: from the module's type library.
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

protected:
    // `points`: IPropertyNotifySink, then the control's event interfaces; the first of
    // those is its default source.
    CompositeControlBase(const CLSID& clsid, UINT dialogId, std::initializer_list<const IID*> points);
    ~CompositeControlBase();

    // The control's whole message map, base entries included (CompositeControl<T>).
    virtual std::optional<LRESULT> ProcessMessage(UINT message, WPARAM wp, LPARAM lp) = 0;
    // The base's own entries: WM_INITDIALOG, WM_SETFOCUS (ends the message), WM_CTLCOLORDLG.
    std::optional<LRESULT> BaseMessage(UINT message, WPARAM wp, LPARAM lp);
    static std::span<const MessageEntry<CompositeControlBase>> BaseEntries();
    // Paints the control for IViewObject::Draw when it has no window to show; the default
    // fills the bounds with the back colour.
    virtual void OnDraw(HDC dc, const RECT& bounds);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    void FollowFocus(UINT message);
    std::optional<LRESULT> OnInitDialog(HWND focus, LPARAM init);
    std::optional<LRESULT> OnSetFocus(HWND losing);
    std::optional<LRESULT> OnCtlColorDlg(WPARAM dc, LPARAM child);
    HRESULT InPlaceActivate(LONG verb, const RECT* position);
    HRESULT UIActivate();
    bool WantsKey(const MSG& msg) const;
    HRESULT SiteTranslateAccelerator(MSG* msg, DWORD modifiers) const;
    void SetBackColor(COLORREF colour);
    void NotifyHostedControls(DISPID ambient);
    HRESULT CreateDialogWindow(HWND parent, const RECT& position);
    void ReadAmbientBackColor();
    SIZEL DialogExtent() const;
    HRESULT SendViewChange();

    CLSID m_clsid;
    UINT m_dialogId;
    IID m_defaultSource = IID_NULL;
    HWND m_hWnd = nullptr;  // the dialog; cleared at WM_NCDESTROY
    HWND m_focusChild = nullptr;
    bool m_uiActive = false;
    COLORREF m_backColor;
    UniqueBrush m_backBrush;
    ComPtr<IOleClientSite> m_clientSite;
    ComPtr<IOleInPlaceSite> m_inPlaceSite;
    ComPtr<IOleAdviseHolder> m_oleAdvise;
    ComPtr<IDataAdviseHolder> m_dataAdvise;
    ComPtr<IAdviseSink> m_viewSink;
    DWORD m_viewAspects = 0;
    DWORD m_viewFlags = 0;
};

}  // namespace fw
