/*
 * Hosts one control in a real window and keeps a log of what the control and the window's children
 * report. Constructing the container creates the window; Activate then creates the control, gives
 * it this object as its site and activates it, after which the control calls back into the site
 * interfaces. Those callbacks and WindowProc append to the same list, so their relative order can
 * be checked. The destructor closes the control and takes the site away while the window still
 * exists. DrawnColour stands apart and needs nothing but a control that can draw.
 */
#pragma once
// A container of the tests' own, written from the OLE contracts, for what atl.dll's AtlAxWin
// under Wine does not do (it answers E_NOTIMPL from IOleControlSite and offers no ambient
// properties): a plain top-level window, a client site, an in-place site, a control site and
// an ambient back colour. It records what the control tells it, in order, and the commands
// its window's children send.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"

namespace zqtest {

class TestContainer : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite, public IDispatch {
public:
    // "OnUIActivate", "OnFocus(1)", "TranslateAccelerator(13,0)", "Command(1)", ...
    std::vector<std::string> calls;
    // RGB puts red in the low byte, so this is 0x00C08040; the zero top byte marks a plain colour,
    // not a system colour index.
    OLE_COLOR backColor = RGB(0x40, 0x80, 0xC0);
    // S_FALSE tells the control that the site did not use the key.
    HRESULT acceleratorAnswer = S_FALSE;  // what TranslateAccelerator answers
    // A push button of the window that Enter the control does not use presses, as a
    // dialog manager presses its default button: TranslateAccelerator then answers S_OK.
    HWND defaultButton = nullptr;
    // The position among the members matters: calls is built before the window whose messages may
    // append to it, and object, declared after, is released before the window goes. WindowProc
    // receives `this` through the last argument.
    fw::UniqueWindow window{::CreateWindowExW(0, WindowClass(), L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                              nullptr, nullptr, ::GetModuleHandleW(nullptr), this)};
    fw::ComPtr<IOleObject> object;

    // Creates the control and in-place activates it in the window; the answer of the step
    // that failed, else S_OK.
    HRESULT Activate(const CLSID& clsid) {
        HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                        reinterpret_cast<void**>(object.put()));
        // The site has to be set before the verb runs, since in-place activation works through it.
        if (SUCCEEDED(hr)) hr = object->SetClientSite(this);
        // A 300 by 120 area at (10, 10) in client coordinates. GetWindowContext reports the same
        // rectangle, so change both together.
        RECT where{10, 10, 310, 130};
        if (SUCCEEDED(hr)) hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, window.get(), &where);
        return hr;
    }
    // Null when there is no object, when it answers no IOleWindow, or when GetWindow leaves the
    // handle alone.
    HWND ControlWindow() const {
        fw::ComPtr<IOleWindow> inPlace = object ? object.try_query<IOleWindow>() : fw::ComPtr<IOleWindow>{};
        HWND hwnd = nullptr;
        if (inPlace) inPlace->GetWindow(&hwnd);
        return hwnd;
    }
    // Close comes first, while the site is still set, so that the control can report its
    // deactivation. Clearing the site then makes the control give up its pointer, which no
    // reference count protects.
    ~TestContainer() {
        if (!object) return;
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
    }

    // The bases each carry their own IUnknown, so the casts choose the pointer that fits the
    // interface asked for; IUnknown itself is answered through one fixed base to keep the identity
    // stable. There is no AddRef on success because the counts are constants.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) *ppv = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IOleControlSite) *ppv = static_cast<IOleControlSite*>(this);
        else if (riid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on the test's stack
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // The out pointer is cleared because the control may look at it even after a failure.
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* out) override {
        *out = window.get();
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override {
        calls.push_back("OnUIActivate");
        return S_OK;
    }
    // Frame and document stay null although the call succeeds, so the control gets no frame
    // interface to negotiate with, just the frame's window handle. The clip equals the position,
    // so nothing of the control is cut off. The other members of `info` keep what the caller put
    // there.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = nullptr;
        *document = nullptr;
        *position = RECT{10, 10, 310, 130};
        *clip = *position;
        if (info) info->hwndFrame = window.get();
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override {
        calls.push_back("OnUIDeactivate");
        return S_OK;
    }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    // The call is logged before the answer is chosen, so both outcomes leave an entry. With a
    // default button of id 1, a plain Enter that reaches the site logs
    // "TranslateAccelerator(13,0)" and then "Command(1)", because SendMessageW runs WindowProc
    // before returning. Modifiers are not looked at: Shift+Enter presses the button too.
    STDMETHODIMP TranslateAccelerator(MSG* msg, DWORD modifiers) override {
        calls.push_back("TranslateAccelerator(" + std::to_string(msg->wParam) + "," + std::to_string(modifiers) + ")");
        if (defaultButton && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
            ::SendMessageW(window.get(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(defaultButton), BN_CLICKED),
                           reinterpret_cast<LPARAM>(defaultButton));
            return S_OK;
        }
        return acceleratorAnswer;
    }
    STDMETHODIMP OnFocus(BOOL got) override {
        calls.push_back(got ? "OnFocus(1)" : "OnFocus(0)");
        return S_OK;
    }
    STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDispatch: the ambient back colour.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Any other ambient property is reported as not found, which leaves the control to its own
    // default. The colour travels as VT_I4, and the cast keeps its 32 bits.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != DISPID_AMBIENT_BACKCOLOR || !result) return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(backColor);
        return S_OK;
    }

private:
    // The class is registered once per process, when the first container is made; later ones reuse
    // the atom. CreateWindowExW accepts an atom in the low word of the class name pointer.
    static const wchar_t* WindowClass() {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = WindowProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"ZQTestContainer";
            return ::RegisterClassW(&wc);
        }();
        return reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(atom));
    }
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no pointer
        // stored and fall through to DefWindowProcW.
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<TestContainer*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // WM_NCDESTROY is the window's last message; clearing the pointer here leaves no link to
        // the container behind.
        if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // A nonzero lParam is the handle of a child control, so menu and accelerator commands are
        // not logged. The notification code in the high word is dropped: whatever it is, a child
        // with id 1 logs "Command(1)".
        if (self && message == WM_COMMAND && lParam) {
            self->calls.push_back("Command(" + std::to_string(LOWORD(wParam)) + ")");
            return 0;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

// The colour a control's IViewObject::Draw paints in the middle of a small bitmap.
inline COLORREF DrawnColour(IUnknown* control) {
    // CLR_INVALID stands for a control without IViewObject as well as for a failed Draw.
    fw::ComPtr<IViewObject> view;
    if (FAILED(control->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(view.put())))) return CLR_INVALID;
    const HDC screen = ::GetDC(nullptr);
    fw::UniqueHdc dc(::CreateCompatibleDC(screen));
    // Made compatible with the screen, not with `dc`: a new memory DC holds a one by one
    // monochrome bitmap, and a bitmap matching it would lose the colour.
    fw::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, 16, 16));
    ::ReleaseDC(nullptr, screen);
    // The old bitmap is kept to be selected back before returning, since GDI does not delete a
    // bitmap that is still selected into a DC.
    const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
    const RECTL bounds{0, 0, 16, 16};
    const HRESULT hr =
        view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc.get(), &bounds, nullptr, nullptr, 0);
    // Pixel (8, 8) is the middle of the 16 by 16 area, away from a border the control may draw. It
    // has to be read while the bitmap is still selected.
    const COLORREF colour = SUCCEEDED(hr) ? ::GetPixel(dc.get(), 8, 8) : CLR_INVALID;
    ::SelectObject(dc.get(), old);
    return colour;
}

}  // namespace zqtest
