/*
 * Ties the life of a COM site object to a window: WindowProc makes the object at WM_NCCREATE,
 * stores it in GWLP_USERDATA and drops its reference at WM_NCDESTROY. In between, OnCreate decodes
 * the creation data and CreateControl instantiates, initialises and activates the control, which
 * calls back into the site interfaces for its window, rectangles and ambient properties. Sizes and
 * focus flow from the window to the control through m_inPlace, which stays null until activation
 * has succeeded. Teardown breaks the mutual references between site and control, and runs from
 * both OnDestroy and FinalRelease.
 */
#include "framework/ControlSite.h"

#include "framework/CompositeControlBase.h"
#include "framework/Himetric.h"
#include "framework/Hresult.h"
#include "framework/Module.h"
#include "framework/ModuleState.h"

namespace fw {

// The static initialiser runs once and its result is kept, so a failed registration is not tried
// again. A class that already exists counts as success.
bool ControlSite::RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ModuleInstance();
        wc.lpszClassName = kControlSiteClass;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

// The class name is checked before the user data is read, because another class may keep something
// unrelated in that slot. The result is borrowed, and it is null again once WM_NCDESTROY has
// cleared the slot.
ControlSite* ControlSite::FromWindow(HWND window) noexcept {
    wchar_t name[32] = {};
    if (!window || !::GetClassNameW(window, name, 32) || ::lstrcmpiW(name, kControlSiteClass) != 0) return nullptr;
    return reinterpret_cast<ControlSite*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK ControlSite::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    ModuleState state;
    if (message == WM_NCCREATE) {
        ObjectPtr<ControlSite> site;
        // Answering FALSE to WM_NCCREATE makes the window creation fail, so no site window goes on
        // without its object.
        if (FAILED(MakeObject<ControlSite>(site))) return FALSE;
        site->m_hWnd = hwnd;
        // The window holds the site's one reference until WM_NCDESTROY.
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<ControlSite*>(site.detach())));
        // Tab navigation goes on into the hosted control's own items.
        ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when the slot is
    // still empty; they get default handling.
    ControlSite* self = reinterpret_cast<ControlSite*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, message, wp, lp);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Slot and handle are cleared before the reference goes, so a client that still holds the
        // site sees GetWindow fail. The Release may delete the object: self must not be used after
        // it.
        self->m_hWnd = nullptr;
        // Several bases bring their own Release; the cast selects one of them.
        static_cast<IOleClientSite*>(self)->Release();
        return ::DefWindowProcW(hwnd, message, wp, lp);
    }
    static constexpr MessageEntry<ControlSite> map[] = {
        fw::On(WM_CREATE, &ControlSite::OnCreate),
        fw::OnSize(&ControlSite::OnSize),
        fw::OnSetFocus(&ControlSite::OnSetFocus),
        fw::On(WM_DESTROY, &ControlSite::OnDestroy),
    };
    return GuardedOr<LRESULT>(0, [&]() -> LRESULT {
        // A handler that returns no value, or a message without an entry, falls through to
        // DefWindowProcW.
        const std::optional<LRESULT> result = RunMessageMap<ControlSite>(*self, map, message, wp, lp);
        return result ? *result : ::DefWindowProcW(hwnd, message, wp, lp);
    });
}

// Returning -1 from WM_CREATE makes the system destroy the window. Whatever CreateControl had
// obtained before failing stays in the members until Teardown releases it.
std::optional<LRESULT> ControlSite::OnCreate(WPARAM, LPARAM lp) {
    HostedControlInit init{};
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
    if (!DialogTemplate::ReadCreationData(create->lpCreateParams, init)) return -1;
    return SUCCEEDED(CreateControl(m_hWnd, init)) ? 0 : -1;
}

std::optional<LRESULT> ControlSite::OnSize(UINT, SIZE client) {
    // Before activation there is nothing to move: DoVerb hands the control its first rectangle.
    // Position and clip are the same, in client coordinates of the site window.
    if (m_inPlace) {
        const RECT position{0, 0, client.cx, client.cy};
        m_inPlace->SetObjectRects(&position, &position);
    }
    return 0;
}

std::optional<LRESULT> ControlSite::OnSetFocus(HWND) {
    HWND control = nullptr;
    // A control without a window of its own leaves the focus on the site window.
    if (m_inPlace && SUCCEEDED(m_inPlace->GetWindow(&control)) && control) ::SetFocus(control);
    return 0;
}

std::optional<LRESULT> ControlSite::OnDestroy(WPARAM, LPARAM) {
    // WM_DESTROY reaches a parent before its children are destroyed, so the control's window still
    // exists while the control closes.
    Teardown();
    return 0;
}

// Runs in a fixed order: create, set the site, load or initialise, activate. m_hWnd must already
// be set, because the control may ask for it through GetWindow while it activates.
HRESULT ControlSite::CreateControl(HWND window, const HostedControlInit& init) {
    FW_RETURN_IF_FAILED(::CoCreateInstance(init.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                           reinterpret_cast<void**>(m_control.put())));
    FW_RETURN_IF_FAILED(m_control.query(m_object));
    DWORD misc = 0;
    FW_RETURN_IF_FAILED(m_object->GetMiscStatus(DVASPECT_CONTENT, &misc));
    IOleClientSite* const site = this;
    // Controls with this flag want their site before they load, for instance to read ambient
    // properties then; the others get it after initialisation. Either way SetClientSite is called
    // once.
    const bool siteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst) FW_RETURN_IF_FAILED(m_object->SetClientSite(site));

    ComPtr<IPersistStreamInit> persist = m_control.try_query<IPersistStreamInit>();
    if (init.message == kOccLoadFromStream) {
        // Persistence support is mandatory only when there is data to load; a control without it
        // can still be created with message 0.
        FW_RETURN_HR_IF_NULL(E_NOINTERFACE, persist);
        ComPtr<IStream> stream;
        // TRUE makes the stream own its memory block, which is freed with the last reference to
        // the stream.
        FW_RETURN_IF_FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
        FW_RETURN_IF_FAILED(stream->Write(init.data.data(), static_cast<ULONG>(init.data.size()), nullptr));
        // Writing left the position at the end; without the seek the control would read zero
        // bytes.
        const LARGE_INTEGER start{};
        FW_RETURN_IF_FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr));
        FW_RETURN_IF_FAILED(persist->Load(stream.get()));
    } else if (init.message == 0) {
        if (persist) FW_RETURN_IF_FAILED(persist->InitNew());
    } else {
        return E_NOTIMPL;  // storage-based init data is not used by our dialogs
    }
    if (!siteFirst) FW_RETURN_IF_FAILED(m_object->SetClientSite(site));

    RECT client{};
    ::GetClientRect(window, &client);
    FW_RETURN_IF_FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &client));
    // Fetched after activation, so a position request made during DoVerb finds m_inPlace null and
    // OnPosRectChange merely accepts it.
    m_inPlace = m_control.try_query<IOleInPlaceObject>();
    return S_OK;
}

// Nobody is left to report a failure to while the window goes: each step runs regardless.
void ControlSite::Teardown() noexcept {
    // Events are disconnected first, so closing the control does not call into the sink.
    UnadviseEvents();
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        // The control drops its reference to the site here. Without this, site and control could
        // keep each other alive.
        m_object->SetClientSite(nullptr);
    }
    // With the pointers empty, a second run skips the Close and SetClientSite calls.
    m_inPlace.reset();
    m_object.reset();
    m_control.reset();
}

// Covers a site whose last reference goes without OnDestroy having run.
void ControlSite::FinalRelease() { Teardown(); }

HRESULT ControlSite::QueryControl(REFIID iid, void** out) const {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    // There is no control before creation and after teardown; the caller gets E_FAIL with a null
    // result.
    FW_RETURN_HR_IF_NULL(E_FAIL, m_control);
    return m_control->QueryInterface(iid, out);
}

HRESULT ControlSite::AdviseEvents(IUnknown* sink, REFIID iid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, sink);
    FW_RETURN_HR_IF_NULL(E_FAIL, m_control);
    // One connection is held at a time; a second sink is refused until UnadviseEvents has run.
    if (m_events) return CONNECT_E_ADVISELIMIT;
    IID source = iid;
    if (source == IID_NULL) {
        ComPtr<IProvideClassInfo2> info;
        FW_RETURN_IF_FAILED(m_control.query(info));
        FW_RETURN_IF_FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source));
    }
    return m_events.Advise(m_control.get(), source, sink);
}

HRESULT ControlSite::UnadviseEvents() { return m_events.reset(); }

HRESULT ControlSite::AmbientPropertyChanged(DISPID id) {
    ComPtr<IOleControl> control = m_control ? m_control.try_query<IOleControl>() : ComPtr<IOleControl>{};
    return control ? control->OnAmbientPropertyChange(id) : S_FALSE;
}

// The hosted control stands on the composite control's face: it takes that control's back
// colour, the dialog face colour when the site has no such parent.
COLORREF ControlSite::AmbientBackColor() const {
    const CompositeControlBase* owner = m_hWnd ? CompositeControlBase::FromWindow(::GetParent(m_hWnd)) : nullptr;
    return owner ? owner->BackColor() : ::GetSysColor(COLOR_BTNFACE);
}

// The control is told it has no container, so it cannot reach its sibling controls this way.
STDMETHODIMP ControlSite::GetContainer(IOleContainer** out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP ControlSite::GetWindow(HWND* window) {
    FW_RETURN_HR_IF_NULL(E_POINTER, window);
    *window = m_hWnd;
    return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                           LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    FW_RETURN_HR_IF_NULL(E_POINTER, frame);
    FW_RETURN_HR_IF_NULL(E_POINTER, document);
    FW_RETURN_HR_IF_NULL(E_POINTER, position);
    FW_RETURN_HR_IF_NULL(E_POINTER, clip);
    // The composite control is the frame's business; the hosted control fills our window.
    *frame = nullptr;
    *document = nullptr;
    ::GetClientRect(m_hWnd, position);
    *clip = *position;
    // The frame data is optional. The top-level window is named as the frame, with no accelerators
    // for the control to merge.
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = ::GetAncestor(m_hWnd, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP ControlSite::OnInPlaceDeactivate() { return S_OK; }

// The control gets exactly the rectangle it asked for; the site window itself is not resized, and
// the next WM_SIZE makes the control fill it again.
STDMETHODIMP ControlSite::OnPosRectChange(LPCRECT position) {
    FW_RETURN_HR_IF_NULL(E_POINTER, position);
    return m_inPlace ? m_inPlace->SetObjectRects(position, position) : S_OK;
}

// Container units are pixels. One inch is 2540 HIMETRIC units, so at 96 dpi 2540 corresponds to
// 96. Positions and sizes are converted alike, and if both direction flags are set, HIMETRIC to
// container wins.
STDMETHODIMP ControlSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    FW_RETURN_HR_IF_NULL(E_POINTER, himetric);
    FW_RETURN_HR_IF_NULL(E_POINTER, container);
    const SIZE dpi = ScreenDpi();
    const LONG dpiX = dpi.cx, dpiY = dpi.cy;
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = static_cast<float>(HimetricToPixels(himetric->x, dpiX));
        container->y = static_cast<float>(HimetricToPixels(himetric->y, dpiY));
    } else if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        // The cast drops the fraction before converting: 10.9 becomes 10 pixels.
        himetric->x = PixelsToHimetric(static_cast<LONG>(container->x), dpiX);
        himetric->y = PixelsToHimetric(static_cast<LONG>(container->y), dpiY);
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

STDMETHODIMP ControlSite::GetTypeInfoCount(UINT* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = 0;
    return S_OK;
}

// Ambient properties have fixed DISPIDs, so controls can read them without GetIDsOfNames. Anything
// but a property read is rejected before result is touched.
STDMETHODIMP ControlSite::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                 UINT*) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    FW_RETURN_HR_IF_NULL(E_POINTER, result);
    ::VariantInit(result);
    switch (id) {
    case DISPID_AMBIENT_BACKCOLOR:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(AmbientBackColor());
        return S_OK;
    // True tells the control that it is running, not being edited in a designer.
    case DISPID_AMBIENT_USERMODE:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    // These answers switch off design-time decoration and the default-button look, and say that
    // the site does not reflect messages back to the control.
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
    case DISPID_AMBIENT_MESSAGEREFLECT:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(::GetUserDefaultLCID());
        return S_OK;
    // Lets the control fall back on its own default; result stays VT_EMPTY.
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace fw
