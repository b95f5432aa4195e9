/*
 * Runs a dialog resource as an in-place OLE control. FinalConstruct measures the dialog, so the
 * control has an extent before it has a window. DoVerb then leads through InPlaceActivate to
 * CreateDialogWindow and, for most activating verbs, on to UIActivate. Window messages enter at
 * DialogProc, which finds the object in the window's user slot and hands them to ProcessMessage.
 * m_hWnd, m_inPlaceSite and m_uiActive together hold the activation state. A client site has to be
 * set before activation, and deactivation goes backwards: UI state, window, in-place site.
 */
#include "framework/CompositeControlBase.h"

#include <compare>
#include <cstring>
#include <map>
#include <vector>

#include "framework/ControlSite.h"
#include "framework/DialogAnswer.h"
#include "framework/DialogTemplate.h"
#include "framework/Himetric.h"
#include "framework/Hresult.h"
#include "framework/MessageScope.h"
#include "framework/Module.h"
#include "framework/ModuleState.h"
#include "framework/Variant.h"

namespace fw {

namespace {

// GetMiscStatus and QuickActivate both report this value, so a container sees the same flags
// whichever way it connects.
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
// These flags promise an opaque, single-colour background, which OnDraw keeps by filling the whole
// bounds with one brush. A change to the drawing has to keep the two in step.
constexpr DWORD kViewStatus = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;

// The measuring window has its own procedure because there is no control object behind it.
// Everything but WM_INITDIALOG is left to the dialog manager.
INT_PTR CALLBACK MeasureProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The client size in pixels of dialog `id` of `instance`, made without its items; 0 x 0
// when there is no such dialog.
SIZE MeasureDialog(HINSTANCE instance, UINT id) {
    const HRSRC res = ::FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
    if (!res) return {0, 0};
    const HGLOBAL data = ::LoadResource(instance, res);
    const DWORD size = ::SizeofResource(instance, res);
    const void* bytes = data ? ::LockResource(data) : nullptr;
    // The size check also covers the write to the item count below: in the extended layout that is
    // word 8, bytes 16 and 17, just inside the 18 bytes of a DLGTEMPLATE.
    if (!bytes || size < sizeof(DLGTEMPLATE)) return {0, 0};
    // Resource memory is read-only, so the count is changed in a copy. DWORD elements give the
    // alignment a template needs, and the size is rounded up: 18 bytes take (18 + 3) / 4 = 5
    // elements.
    std::vector<DWORD> copy((size + 3) / 4);
    std::memcpy(copy.data(), bytes, size);
    auto* words = reinterpret_cast<WORD*>(copy.data());
    // An extended template starts with version 1 and signature 0xFFFF; a plain one starts with its
    // style.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    // The count follows style and extended style (8 bytes, so word 4) in a plain template, and
    // version, signature, help id and both styles (16 bytes, so word 8) in an extended one. With
    // no items, no child window and no hosted control is created just to measure.
    words[extended ? 8 : 4] = 0;  // the item count
    // A message-only parent keeps the probe off the screen, while the dialog manager still
    // converts the template's dialog units to pixels.
    UniqueWindow probe(::CreateDialogIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(copy.data()),
                                                    HWND_MESSAGE, MeasureProc, 0));
    if (!probe) return {0, 0};
    RECT client{};
    ::GetClientRect(probe.get(), &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    return {client.right, client.bottom};
}

// A dialog resource as measured at one screen resolution.
struct MeasuredDialog {
    HINSTANCE instance;
    UINT id;
    LONG dpiX;
    LONG dpiY;
    // Gives the map its key order, member by member. The same dialog at 96 and at 144 dpi makes
    // two entries.
    auto operator<=>(const MeasuredDialog&) const = default;
};

// The extents of the dialogs measured so far, for the process's life; under the module's
// critical section.
std::map<MeasuredDialog, SIZEL>& MeasuredDialogs() {
    // Callers may use the returned reference only while they hold the critical section;
    // DialogExtent copies the extent out before letting go.
    static std::map<MeasuredDialog, SIZEL> measured;
    return measured;
}

// The documented KEYMODIFIERS of IOleControlSite::TranslateAccelerator (not in these headers).
enum : DWORD { KEYMOD_SHIFT = 1, KEYMOD_CONTROL = 2, KEYMOD_ALT = 4 };

// The keyboard state when the message was posted; Alt also from the message itself.
DWORD KeyModifiers(const MSG& msg) {
    DWORD modifiers = 0;
    // GetKeyState is negative while a key is down. Ctrl and Shift together give 2 | 1 = 3.
    if (::GetKeyState(VK_SHIFT) < 0) modifiers |= KEYMOD_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0) modifiers |= KEYMOD_CONTROL;
    if (::GetKeyState(VK_MENU) < 0 || (HIWORD(msg.lParam) & KF_ALTDOWN)) modifiers |= KEYMOD_ALT;
    return modifiers;
}

// Pressing Ctrl alone arrives as a key-down with Ctrl already reported as held. Without this test
// TranslateAccelerator would take it for a chord and offer it to the container.
bool IsModifierKey(UINT key) {
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
    }
}

// Whether a caller's structure that starts with its byte size (cbSize) holds `field`.
template <class S, class F>
bool HasField(const S& s, F S::*field) {
    // Takes addresses without reading the field, so it is fine for a field beyond the caller's
    // structure. A 4-byte field at offset 8 needs a cbSize of at least 12.
    const auto offset = reinterpret_cast<const char*>(&(s.*field)) - reinterpret_cast<const char*>(&s);
    return static_cast<size_t>(offset) + sizeof(F) <= s.cbSize;
}

// An absent field reads as zero or null, so callers treat it the same as one the container left
// empty.
template <class S, class F>
F FieldOr(const S& s, F S::*field) {
    return HasField(s, field) ? s.*field : F{};
}

// Writing past cbSize would overwrite memory that is not part of the caller's structure. The value
// must have exactly the field's type, or F cannot be deduced.
template <class S, class F>
void SetField(S& s, F S::*field, F value) {
    if (HasField(s, field)) s.*field = value;
}

// IsChild is false for the window itself, hence the separate comparison; a null window gives
// false.
bool IsSelfOrDescendant(HWND ancestor, HWND window) {
    return window && (window == ancestor || ::IsChild(ancestor, window));
}

}  // namespace

// The order of `points` matters: QuickActivate connects the property sink to Point(0) and the
// event sink to Point(1). The extent stays 0 x 0 until FinalConstruct has measured the dialog.
CompositeControlBase::CompositeControlBase(const CLSID& clsid, UINT dialogId, std::initializer_list<const IID*> points)
    : ExtentPersistence(clsid, SIZEL{0, 0}),
      ConnectionPointContainer(points),
      m_clsid(clsid),
      m_dialogId(dialogId),
      m_backColor(::GetSysColor(COLOR_BTNFACE)) {
    // The second interface is the default event source. GetGUID and QuickActivate compare it with
    // IID_NULL to learn whether there is one.
    if (points.size() > 1) m_defaultSource = *points.begin()[1];
}

CompositeControlBase::~CompositeControlBase() = default;

// A dialog resource that is missing or cannot be measured yields 0 x 0 and fails here, before any
// container tries to activate the control.
HRESULT CompositeControlBase::FinalConstruct() {
    return ComCall([&]() -> HRESULT {
        m_sizeExtent = DialogExtent();
        return m_sizeExtent.cx > 0 && m_sizeExtent.cy > 0 ? S_OK : E_FAIL;
    });
}

// The window goes first: its last messages still pass through DialogProc into this object, and
// handlers may use the members released below.
void CompositeControlBase::FinalRelease() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    m_inPlaceSite.reset();
    m_clientSite.reset();
    m_viewSink.reset();
    m_oleAdvise.reset();
    m_dataAdvise.reset();
}

// The dialog's size: an item-less copy of the template measured as a hidden window, so the
// dialog font's units are the ones the real dialog gets. That depends on the template, the
// screen's resolution and the system's fonts only, so each dialog resource is measured once
// at a resolution.
SIZEL CompositeControlBase::DialogExtent() const {
    const HINSTANCE instance = ResourceInstance();
    const SIZE dpi = ScreenDpi();
    const MeasuredDialog key{instance, m_dialogId, dpi.cx, dpi.cy};
    {
        ModuleCriticalSection lock;
        const auto& measured = MeasuredDialogs();
        if (const auto it = measured.find(key); it != measured.end()) return it->second;
    }
    // Measured outside the lock: creating a window runs other code. Two threads may both
    // measure; they find the same.
    const SIZE pixels = MeasureDialog(instance, m_dialogId);
    // A failure is not stored, so the next call measures again.
    if (pixels.cx <= 0 || pixels.cy <= 0) return {0, 0};
    // Extents are in HIMETRIC, hundredths of a millimetre: 192 pixels at 96 dpi are 2 inches, or
    // 5080 units.
    const SIZEL extent{PixelsToHimetric(pixels.cx, dpi.cx), PixelsToHimetric(pixels.cy, dpi.cy)};
    ModuleCriticalSection lock;
    // If another thread stored the same key meanwhile, emplace keeps that entry; both hold the
    // same extent.
    MeasuredDialogs().emplace(key, extent);
    return extent;
}

// The dialog procedure is compared before DWLP_USER is read, because another dialog may keep
// anything in that slot. The result is also null for one of these dialogs before WM_INITDIALOG and
// after WM_NCDESTROY.
CompositeControlBase* CompositeControlBase::FromWindow(HWND dialog) noexcept {
    if (!dialog || ::GetWindowLongPtrW(dialog, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&DialogProc)) return nullptr;
    return reinterpret_cast<CompositeControlBase*>(::GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR CALLBACK CompositeControlBase::DialogProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    const MessageScope scope;
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        // Set here and not after the creating call returns, so that WM_INITDIALOG handlers can
        // already use m_hWnd.
        reinterpret_cast<CompositeControlBase*>(lp)->m_hWnd = hwnd;
    }
    auto* self = reinterpret_cast<CompositeControlBase*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    // Some messages, WM_SETFONT for one, arrive before WM_INITDIALOG has stored the object; they
    // get the default handling.
    if (!self) return FALSE;
    ModuleState state;
    const std::optional<LRESULT> result = GuardedOr(std::optional<LRESULT>{}, [&] {
        // The hosted controls were made before the dialog knew its control: they read their
        // ambient back colour again now that it does.
        if (message == WM_INITDIALOG) self->NotifyHostedControls(DISPID_AMBIENT_BACKCOLOR);
        self->FollowFocus(message);
        return self->ProcessMessage(message, wp, lp);
    });
    // WM_NCDESTROY is the window's last message. The links between window and object are cut after
    // the control's map has seen it, and InPlaceDeactivate counts on m_hWnd being null once
    // DestroyWindow returns.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
        self->m_focusChild = nullptr;
    }
    return AnswerDialogMessage(hwnd, message, result);
}

// A control that takes the focus, by a click into it (WM_MOUSEACTIVATE, which a child's
// default procedure passes up to the dialog) or by the focus given to its window, becomes
// UI-active as by OLEIVERB_UIACTIVATE, whatever the control's map then does with the message.
void CompositeControlBase::FollowFocus(UINT message) {
    if (message != WM_MOUSEACTIVATE && message != WM_SETFOCUS) return;
    // UIActivate needs the in-place site, so it is tested here. m_uiActive also stops the
    // WM_SETFOCUS that UIActivate itself causes from activating a second time.
    if (m_uiActive || !m_hWnd || !m_inPlaceSite) return;
    // Nobody to report to inside a window message: a container that refuses keeps the
    // control in-place active only, as before the click.
    (void)UIActivate();
}

std::span<const MessageEntry<CompositeControlBase>> CompositeControlBase::BaseEntries() {
    // Static, because the returned span refers to the array and outlives the call.
    static constexpr MessageEntry<CompositeControlBase> map[] = {
        fw::OnInitDialog(&CompositeControlBase::OnInitDialog),
        fw::OnSetFocus(&CompositeControlBase::OnSetFocus),
        fw::On(WM_CTLCOLORDLG, &CompositeControlBase::OnCtlColorDlg),
    };
    return map;
}

std::optional<LRESULT> CompositeControlBase::BaseMessage(UINT message, WPARAM wp, LPARAM lp) {
    return RunMessageMap<CompositeControlBase>(*this, BaseEntries(), message, wp, lp);
}

std::optional<LRESULT> CompositeControlBase::OnInitDialog(HWND, LPARAM) {
    return FALSE;  // the focus is the container's to give
}

// Passes the focus on from the dialog to a child: the one that had it at the last UI deactivation,
// otherwise the first tab stop. With neither, the dialog keeps the focus.
std::optional<LRESULT> CompositeControlBase::OnSetFocus(HWND) {
    // The remembered child may have been destroyed or moved elsewhere since, so it counts only if
    // it is still inside this dialog.
    HWND target = m_focusChild && ::IsChild(m_hWnd, m_focusChild) ? m_focusChild : nullptr;
    if (!target) target = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (target && target != m_hWnd) ::SetFocus(target);
    return 0;
}

// The system does not take ownership of the brush returned here; m_backBrush holds it until
// SetBackColor replaces it.
std::optional<LRESULT> CompositeControlBase::OnCtlColorDlg(WPARAM, LPARAM) {
    if (m_backBrush) return reinterpret_cast<LRESULT>(m_backBrush.get());
    return std::nullopt;
}

// Paints the background only. m_backColor is valid from construction on, but m_backBrush is filled
// by SetBackColor, so a brush is made for each drawing.
void CompositeControlBase::OnDraw(HDC dc, const RECT& bounds) {
    UniqueBrush brush(::CreateSolidBrush(m_backColor));
    if (brush) ::FillRect(dc, &bounds, brush.get());
}

void CompositeControlBase::ReadAmbientBackColor() {
    // The system's button colour stands whenever a later step fails: no site, no IDispatch, no
    // such property, or a value that does not convert.
    COLORREF backColor = ::GetSysColor(COLOR_BTNFACE);
    if (m_clientSite) {
        if (ComPtr<IDispatch> ambient = m_clientSite.try_query<IDispatch>()) {
            DISPPARAMS none{};
            Variant value, number;
            if (SUCCEEDED(ambient->Invoke(DISPID_AMBIENT_BACKCOLOR, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                          &none, value.receive(), nullptr, nullptr)) &&
                SUCCEEDED(value.ChangeTypeTo(VT_I4, number))) {
                // An OLE_COLOR may name a system colour instead of holding RGB: 0x8000000F stands
                // for COLOR_BTNFACE, index 15, and has to be translated before GDI can use it.
                COLORREF colour = 0;
                if (SUCCEEDED(::OleTranslateColor(static_cast<OLE_COLOR>(number.get().lVal), nullptr, &colour)))
                    backColor = colour;
            }
        }
    }
    SetBackColor(backColor);
}

// The hosted controls take this colour as their ambient back colour: each is told it changed.
void CompositeControlBase::SetBackColor(COLORREF colour) {
    // Colour and brush are replaced before anyone is told, since the hosted controls read the new
    // colour while being notified.
    m_backColor = colour;
    m_backBrush.reset(::CreateSolidBrush(m_backColor));
    // Without a window there is nobody to tell yet; DialogProc notifies the hosted controls at
    // WM_INITDIALOG.
    if (!m_hWnd) return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    NotifyHostedControls(DISPID_AMBIENT_BACKCOLOR);
}

void CompositeControlBase::NotifyHostedControls(DISPID ambient) {
    if (!m_hWnd) return;
    // Goes through the direct children only; ordinary dialog items have no ControlSite and are
    // passed over.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Each control reads the property for itself; one that fails keeps what it had.
        if (ControlSite* site = ControlSite::FromWindow(child)) (void)site->AmbientPropertyChanged(ambient);
    }
}

HRESULT CompositeControlBase::SendViewChange() {
    // An index of -1 means the whole view has changed.
    if (m_viewSink) m_viewSink->OnViewChange(DVASPECT_CONTENT, -1);
    return S_OK;
}

// --- IViewObject, IViewObject2, IViewObjectEx

STDMETHODIMP CompositeControlBase::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                        LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    return ComCall([&]() -> HRESULT {
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        FW_RETURN_HR_IF_NULL(E_INVALIDARG, dc);
        FW_RETURN_HR_IF_NULL(E_INVALIDARG, bounds);
        const RECT r{bounds->left, bounds->top, bounds->right, bounds->bottom};
        OnDraw(dc, r);
        return S_OK;
    });
}

// There is one view sink: a new one replaces the old, and null disconnects it.
STDMETHODIMP CompositeControlBase::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    m_viewSink = ComPtr<IAdviseSink>(sink);
    m_viewAspects = aspects;
    m_viewFlags = flags;
    return S_OK;
}

// Each out parameter may be null when the caller does not want it. Without a sink, null is handed
// out with S_OK.
STDMETHODIMP CompositeControlBase::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = m_viewAspects;
    if (flags) *flags = m_viewFlags;
    if (sink) {
        *sink = nullptr;
        if (m_viewSink) return m_viewSink.copy_to(sink);
    }
    return S_OK;
}

STDMETHODIMP CompositeControlBase::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(aspect, size);
}

STDMETHODIMP CompositeControlBase::GetRect(DWORD aspect, LPRECTL rect) {
    FW_RETURN_HR_IF_NULL(E_POINTER, rect);
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *rect = RECTL{0, 0, m_sizeExtent.cx, m_sizeExtent.cy};
    return S_OK;
}

STDMETHODIMP CompositeControlBase::GetViewStatus(DWORD* status) {
    FW_RETURN_HR_IF_NULL(E_POINTER, status);
    *status = kViewStatus;
    return S_OK;
}

// The whole rectangle counts as a hit, as the control is opaque. PtInRect leaves out the right and
// bottom edges: in 0,0,100,50 the point 99,10 hits and 100,10 is outside.
STDMETHODIMP CompositeControlBase::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* result) {
    FW_RETURN_HR_IF_NULL(E_POINTER, result);
    FW_RETURN_HR_IF_NULL(E_POINTER, bounds);
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *result = ::PtInRect(bounds, point) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

// Rectangles that merely touch do not intersect: one ending at x = 10 and one starting there give
// HITRESULT_OUTSIDE.
STDMETHODIMP CompositeControlBase::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG, DWORD* result) {
    FW_RETURN_HR_IF_NULL(E_POINTER, result);
    FW_RETURN_HR_IF_NULL(E_POINTER, bounds);
    FW_RETURN_HR_IF_NULL(E_POINTER, rect);
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    RECT common{};
    *result = ::IntersectRect(&common, bounds, rect) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

// --- IOleWindow, IOleInPlaceObject

STDMETHODIMP CompositeControlBase::GetWindow(HWND* window) {
    FW_RETURN_HR_IF_NULL(E_POINTER, window);
    *window = m_hWnd;
    return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP CompositeControlBase::InPlaceDeactivate() {
    return ComCall([&]() -> HRESULT {
        // Makes repeated calls harmless; Close calls this whatever state the control is in.
        if (!m_hWnd && !m_inPlaceSite) return S_OK;
        // A failure stops here with the window still standing. UIDeactivate has cleared m_uiActive
        // by then, so another call gets past this line.
        FW_RETURN_IF_FAILED(UIDeactivate());
        if (m_hWnd) ::DestroyWindow(m_hWnd);  // m_hWnd is cleared at WM_NCDESTROY
        // The member is emptied before the site is told, so a call back into this method finds
        // neither window nor site and returns at once.
        ComPtr<IOleInPlaceSite> site = std::move(m_inPlaceSite);
        return site ? site->OnInPlaceDeactivate() : S_OK;
    });
}

STDMETHODIMP CompositeControlBase::UIDeactivate() {
    return ComCall([&]() -> HRESULT {
        if (!m_uiActive) return S_OK;
        // Cleared before the container is called, so that a nested call returns at the test above.
        m_uiActive = false;
        const HWND focus = ::GetFocus();
        // Remembered for OnSetFocus, which gives the focus back to this child. Focus on the dialog
        // itself or outside it leaves the earlier choice in place.
        if (m_hWnd && focus != m_hWnd && ::IsChild(m_hWnd, focus)) m_focusChild = focus;
        if (!m_inPlaceSite) return S_OK;
        ComPtr<IOleInPlaceFrame> frame;
        ComPtr<IOleInPlaceUIWindow> document;
        RECT position{}, clip{};
        OLEINPLACEFRAMEINFO info{sizeof info};
        if (SUCCEEDED(m_inPlaceSite->GetWindowContext(frame.put(), document.put(), &position, &clip, &info))) {
            if (document) document->SetActiveObject(nullptr, nullptr);
            if (frame) frame->SetActiveObject(nullptr, nullptr);
        }
        // A site that does not track UI activation (E_NOTIMPL) has nothing to undo.
        const HRESULT hr = m_inPlaceSite->OnUIDeactivate(FALSE);
        return hr == E_NOTIMPL ? S_OK : hr;
    });
}

// The size is the difference of the edges: left 10 and right 110 make a width of 100. Without a
// window the call succeeds and keeps nothing, as activation gets its rectangle from DoVerb or the
// site.
STDMETHODIMP CompositeControlBase::SetObjectRects(LPCRECT position, LPCRECT) {
    FW_RETURN_HR_IF_NULL(E_POINTER, position);
    return ComCall([&]() -> HRESULT {
        if (m_hWnd && !::SetWindowPos(m_hWnd, nullptr, position->left, position->top, position->right - position->left,
                                      position->bottom - position->top, SWP_NOZORDER | SWP_NOACTIVATE))
            return HrFromLastError();
        return S_OK;
    });
}

// --- IOleInPlaceActiveObject

STDMETHODIMP CompositeControlBase::TranslateAccelerator(LPMSG msg) {
    FW_RETURN_HR_IF_NULL(E_POINTER, msg);
    return ComCall([&]() -> HRESULT {
        const bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
        // S_FALSE hands the message back to the container; only keyboard messages for this dialog
        // or its children are looked at.
        if (!keyboard || !m_hWnd || !IsSelfOrDescendant(m_hWnd, msg->hwnd)) return S_FALSE;
        const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
        const UINT key = static_cast<UINT>(msg->wParam);
        const DWORD modifiers = KeyModifiers(*msg);
        // Ctrl+S is a chord. Shift+Tab is not, nor is Ctrl pressed alone.
        const bool chord = keyDown && (modifiers & (KEYMOD_CONTROL | KEYMOD_ALT)) && !IsModifierKey(key);
        // Ctrl+Enter is both a chord and this; the chord rule then decides, so the container is
        // asked first.
        const bool enterOrEscape = msg->message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE);
        // Tab, arrows, characters and key releases go straight to the dialog's own navigation.
        if (!chord && !enterOrEscape) return ::IsDialogMessageW(m_hWnd, msg) ? S_OK : S_FALSE;
        // The container's accelerators come before the control's own use of a chord.
        if (chord && SiteTranslateAccelerator(msg, modifiers) == S_OK) return S_OK;
        if (WantsKey(*msg)) return ::IsDialogMessageW(m_hWnd, msg) ? S_OK : S_FALSE;
        // For plain Enter and Escape the container comes second, after the control has declined. A
        // chord was already offered above and is not offered twice.
        if (!chord && SiteTranslateAccelerator(msg, modifiers) == S_OK) return S_OK;
        return S_FALSE;  // the container's own message loop has it next
    });
}

// Whether the control uses Enter, Escape or a chord: the focused child asks for it
// (WM_GETDLGCODE with the message), or Enter presses the dialog's default push button (the
// focused one, or the dialog's own).
bool CompositeControlBase::WantsKey(const MSG& msg) const {
    // The focused child gets a copy, since the caller's message is const and WM_GETDLGCODE passes
    // a writable pointer.
    MSG copy = msg;
    const LRESULT code = ::SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&copy));
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return true;
    // Beyond this point only Enter matters: Escape and other chords are the control's only if the
    // child asked for them.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
    if (code & DLGC_DEFPUSHBUTTON) return true;
    const LRESULT defId = ::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0);
    // DM_GETDEFID puts DC_HASDEFID in the high word and the button's id in the low word; an answer
    // of 0 means there is no default button.
    if (HIWORD(defId) != DC_HASDEFID) return false;
    const HWND button = ::GetDlgItem(m_hWnd, LOWORD(defId));
    // A disabled default button cannot be pressed, so Enter goes to the container instead.
    return button && ::IsWindowEnabled(button);
}

HRESULT CompositeControlBase::SiteTranslateAccelerator(MSG* msg, DWORD modifiers) const {
    // A site without IOleControlSite counts as not having handled the key. Callers test for S_OK
    // exactly, so failures count the same.
    ComPtr<IOleControlSite> site = m_clientSite ? m_clientSite.try_query<IOleControlSite>() : ComPtr<IOleControlSite>{};
    return site ? site->TranslateAccelerator(msg, modifiers) : S_FALSE;
}

// --- IOleControl

STDMETHODIMP CompositeControlBase::GetControlInfo(CONTROLINFO* info) {
    FW_RETURN_HR_IF_NULL(E_POINTER, info);
    info->hAccel = nullptr;  // no mnemonics
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

STDMETHODIMP CompositeControlBase::OnAmbientPropertyChange(DISPID id) {
    return ComCall([&]() -> HRESULT {
        // DISPID_UNKNOWN says that more than one property may have changed, so the colour is read
        // again then too.
        if (id == DISPID_AMBIENT_BACKCOLOR || id == DISPID_UNKNOWN) ReadAmbientBackColor();
        return S_OK;
    });
}

// --- IOleObject

STDMETHODIMP CompositeControlBase::SetClientSite(IOleClientSite* site) {
    return ComCall([&]() -> HRESULT {
        // Stored first, because ReadAmbientBackColor asks this site. A null site releases the old
        // one and brings back the system colour.
        m_clientSite = ComPtr<IOleClientSite>(site);
        ReadAmbientBackColor();
        return S_OK;
    });
}

STDMETHODIMP CompositeControlBase::GetClientSite(IOleClientSite** site) {
    FW_RETURN_HR_IF_NULL(E_POINTER, site);
    *site = nullptr;
    return m_clientSite ? m_clientSite.copy_to(site) : S_OK;
}

STDMETHODIMP CompositeControlBase::Close(DWORD saveOption) {
    return ComCall([&]() -> HRESULT {
        // The window goes before anything is saved; if deactivation or SaveObject fails, the close
        // notification is not sent.
        FW_RETURN_IF_FAILED(InPlaceDeactivate());
        // OLECLOSE_PROMPTSAVE is treated like OLECLOSE_SAVEIFDIRTY: a changed control is saved
        // without asking the user.
        const bool save = saveOption == OLECLOSE_SAVEIFDIRTY || saveOption == OLECLOSE_PROMPTSAVE;
        if (save && m_bRequiresSave && m_clientSite) {
            FW_RETURN_IF_FAILED(m_clientSite->SaveObject());
            if (m_oleAdvise) m_oleAdvise->SendOnSave();
        }
        if (m_oleAdvise) m_oleAdvise->SendOnClose();
        m_viewSink.reset();
        return S_OK;
    });
}

STDMETHODIMP CompositeControlBase::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT position) {
    return ComCall([&]() -> HRESULT {
        // The site passed with the verb is used only when none is set; it does not replace an
        // existing one.
        if (site && !m_clientSite) FW_RETURN_IF_FAILED(SetClientSite(site));
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
        case OLEIVERB_INPLACEACTIVATE: return InPlaceActivate(verb, position);
        // Hiding keeps the window and the in-place site, so a later activating verb just shows the
        // same dialog again.
        case OLEIVERB_HIDE:
            FW_RETURN_IF_FAILED(UIDeactivate());
            if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
            return S_OK;
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
        case OLEIVERB_OPEN: return E_NOTIMPL;
        // An unknown positive verb gets OLEOBJ_S_INVALIDVERB, which is a success code; an unknown
        // negative one fails.
        default: return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
        }
    });
}

HRESULT CompositeControlBase::InPlaceActivate(LONG verb, const RECT* requested) {
    FW_RETURN_HR_IF_NULL(E_UNEXPECTED, m_clientSite);
    if (!m_inPlaceSite) FW_RETURN_IF_FAILED(m_clientSite.query(m_inPlaceSite));
    // The site is negotiated with only when there is no window; for an existing one the verb goes
    // on to showing and UI activation.
    if (!m_hWnd) {
        ComPtr<IOleInPlaceFrame> frame;
        ComPtr<IOleInPlaceUIWindow> document;
        RECT position{}, clip{};
        OLEINPLACEFRAMEINFO info{sizeof info};
        const HRESULT can = m_inPlaceSite->CanInPlaceActivate();
        FW_RETURN_IF_FAILED(can);
        // S_FALSE is the site's way of refusing and would pass the FAILED test above.
        if (can != S_OK) return E_FAIL;
        FW_RETURN_IF_FAILED(m_inPlaceSite->OnInPlaceActivate());
        HWND parent = nullptr;
        HRESULT hr = m_inPlaceSite->GetWindow(&parent);
        if (SUCCEEDED(hr)) hr = m_inPlaceSite->GetWindowContext(frame.put(), document.put(), &position, &clip, &info);
        // A rectangle given with the verb wins over the one from the site's window context.
        if (SUCCEEDED(hr)) hr = CreateDialogWindow(parent, requested ? *requested : position);
        if (FAILED(hr)) {
            // OnInPlaceActivate has succeeded, so the site must hear that activation is over. The
            // member is emptied first, and the next attempt queries the site afresh.
            ComPtr<IOleInPlaceSite> site = std::move(m_inPlaceSite);
            site->OnInPlaceDeactivate();
            return hr;
        }
    }
    // Every activating verb shows the window: a container may have hidden it (OLEIVERB_HIDE).
    if (!(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE)) ::ShowWindow(m_hWnd, SW_SHOWNA);
    if (verb == OLEIVERB_INPLACEACTIVATE) return S_OK;
    return UIActivate();
}

HRESULT CompositeControlBase::UIActivate() {
    if (m_uiActive) return S_OK;
    m_uiActive = true;  // before the site hears of it: the focus set below comes back here
    if (const HRESULT hr = m_inPlaceSite->OnUIActivate(); FAILED(hr)) {
        // Taken back so that a later click or verb can try again.
        m_uiActive = false;
        return hr;
    }
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO info{sizeof info};
    FW_RETURN_IF_FAILED(m_inPlaceSite->GetWindowContext(frame.put(), document.put(), &position, &clip, &info));
    // A child that already has the focus, such as an edit box just clicked, keeps it. Otherwise
    // the dialog gets it and OnSetFocus passes it on to a child.
    if (!IsSelfOrDescendant(m_hWnd, ::GetFocus())) ::SetFocus(m_hWnd);
    // Frame and document keep this interface to send keystrokes to TranslateAccelerator;
    // UIDeactivate withdraws it with null.
    IOleInPlaceActiveObject* active = this;
    if (document) document->SetActiveObject(active, nullptr);
    if (frame) frame->SetActiveObject(active, nullptr);
    // A notification: the container's answer (E_NOTIMPL from many) changes nothing here.
    if (ComPtr<IOleControlSite> site = m_clientSite.try_query<IOleControlSite>()) (void)site->OnFocus(TRUE);
    return S_OK;
}

HRESULT CompositeControlBase::CreateDialogWindow(HWND parent, const RECT& position) {
    const HINSTANCE instance = ResourceInstance();
    const DialogTemplate dialogTemplate = DialogTemplate::Load(instance, m_dialogId);
    if (dialogTemplate.empty()) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    // The dialog manager cannot create an item whose window class is unknown, so the class is
    // registered before the dialog is made.
    if (dialogTemplate.hostedControls() > 0 && !ControlSite::RegisterWindowClass()) return HrFromLastError();
    // `this` arrives as the lParam of WM_INITDIALOG, where DialogProc stores it and sets m_hWnd;
    // nothing has to be assigned here.
    const HWND dialog = ::CreateDialogIndirectParamW(instance, dialogTemplate.get(), parent, DialogProc,
                                                     reinterpret_cast<LPARAM>(this));
    if (!dialog) return HrFromLastError();
    ::SetWindowPos(dialog, nullptr, position.left, position.top, position.right - position.left,
                   position.bottom - position.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

HRESULT CompositeControlBase::QueryHostedControl(int id, REFIID iid, void** out) const {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    // Hosted controls live as long as the dialog, so this fails with E_FAIL before activation,
    // after deactivation, and for an id without a ControlSite.
    const ControlSite* site = m_hWnd ? ControlSite::FromWindow(::GetDlgItem(m_hWnd, id)) : nullptr;
    FW_RETURN_HR_IF_NULL(E_FAIL, site);
    return site->QueryControl(iid, out);
}

// Works from WM_INITDIALOG on, when m_hWnd is set; before that it returns E_FAIL.
HRESULT CompositeControlBase::AdviseHostedControl(int id, IUnknown* sink, REFIID iid) {
    ControlSite* site = m_hWnd ? ControlSite::FromWindow(::GetDlgItem(m_hWnd, id)) : nullptr;
    FW_RETURN_HR_IF_NULL(E_FAIL, site);
    return site->AdviseEvents(sink, iid);
}

STDMETHODIMP CompositeControlBase::EnumVerbs(IEnumOLEVERB** verbs) {
    FW_RETURN_HR_IF_NULL(E_POINTER, verbs);
    // The verbs come from the registry entries of the class, so a verb registered there still
    // needs its case in DoVerb.
    return ::OleRegEnumVerbs(m_clsid, verbs);
}

STDMETHODIMP CompositeControlBase::GetUserType(DWORD form, LPOLESTR* type) {
    FW_RETURN_HR_IF_NULL(E_POINTER, type);
    return ::OleRegGetUserType(m_clsid, form, type);
}

STDMETHODIMP CompositeControlBase::SetExtent(DWORD aspect, SIZEL* size) {
    FW_RETURN_HR_IF_NULL(E_POINTER, size);
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // An unchanged size returns S_OK without a view notification. The window is not resized here;
    // the container does that through SetObjectRects.
    if (size->cx != m_sizeExtent.cx || size->cy != m_sizeExtent.cy) {
        ExtentPersistence::SetExtent(*size);
        FW_RETURN_IF_FAILED(SendViewChange());
    }
    return S_OK;
}

STDMETHODIMP CompositeControlBase::GetExtent(DWORD aspect, SIZEL* size) {
    FW_RETURN_HR_IF_NULL(E_POINTER, size);
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = m_sizeExtent;
    return S_OK;
}

STDMETHODIMP CompositeControlBase::Advise(IAdviseSink* sink, DWORD* cookie) {
    FW_RETURN_HR_IF_NULL(E_POINTER, cookie);
    // The holder is made on the first connection; until then Unadvise reports OLE_E_NOCONNECTION
    // and EnumAdvise fails.
    if (!m_oleAdvise) FW_RETURN_IF_FAILED(::CreateOleAdviseHolder(m_oleAdvise.put()));
    return m_oleAdvise->Advise(sink, cookie);
}

STDMETHODIMP CompositeControlBase::Unadvise(DWORD cookie) {
    return m_oleAdvise ? m_oleAdvise->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP CompositeControlBase::EnumAdvise(IEnumSTATDATA** advises) {
    FW_RETURN_HR_IF_NULL(E_POINTER, advises);
    *advises = nullptr;
    return m_oleAdvise ? m_oleAdvise->EnumAdvise(advises) : E_FAIL;
}

STDMETHODIMP CompositeControlBase::GetMiscStatus(DWORD, DWORD* status) {
    FW_RETURN_HR_IF_NULL(E_POINTER, status);
    *status = kMiscStatus;
    return S_OK;
}

// --- ISpecifyPropertyPages

STDMETHODIMP CompositeControlBase::GetPages(CAUUID* pages) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pages);
    // No property pages: with a zero count and a null array the caller has nothing to free.
    pages->cElems = 0;
    pages->pElems = nullptr;
    return S_OK;
}

// --- IQuickActivate

STDMETHODIMP CompositeControlBase::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    FW_RETURN_HR_IF_NULL(E_POINTER, container);
    FW_RETURN_HR_IF_NULL(E_POINTER, control);
    // An older container passes smaller structures: what lies beyond its sizes is absent.
    if (!HasField(*container, &QACONTAINER::pClientSite) || !HasField(*control, &QACONTROL::dwMiscStatus))
        return E_INVALIDARG;
    return ComCall([&]() -> HRESULT {
        // Comes first because it also reads the ambient colour, which an explicit colorBack below
        // may then replace.
        FW_RETURN_IF_FAILED(SetClientSite(container->pClientSite));
        if (IAdviseSink* sink = FieldOr(*container, &QACONTAINER::pAdviseSink))
            FW_RETURN_IF_FAILED(SetAdvise(DVASPECT_CONTENT, 0, sink));
        // A connection is made only where its cookie can go back: a sink that lacks the
        // interface is the container's choice, its cookie stays 0, which tells the container
        // to connect in the ordinary way.
        if (HasField(*control, &QACONTROL::dwPropNotifyCookie)) {
            control->dwPropNotifyCookie = 0;
            IUnknown* sink = FieldOr(*container, &QACONTAINER::pPropertyNotifySink);
            // Cleared again on failure, so the container does not take a leftover value for a live
            // connection.
            if (sink && FAILED(Point(0).Advise(sink, &control->dwPropNotifyCookie))) control->dwPropNotifyCookie = 0;
        }
        if (HasField(*control, &QACONTROL::dwEventCookie)) {
            control->dwEventCookie = 0;
            IUnknown* sink = FieldOr(*container, &QACONTAINER::pUnkEventSink);
            // Point(1) is there only if the control was constructed with an event interface, so
            // m_defaultSource is tested before it is used.
            if (sink && m_defaultSource != IID_NULL && FAILED(Point(1).Advise(sink, &control->dwEventCookie)))
                control->dwEventCookie = 0;
        }
        // Without the field the client site's ambient colour, read above, stands.
        COLORREF colour = 0;
        if (HasField(*container, &QACONTAINER::colorBack) &&
            SUCCEEDED(::OleTranslateColor(container->colorBack, nullptr, &colour)))
            SetBackColor(colour);
        // Written without SetField, since the size check at the top already requires this field.
        control->dwMiscStatus = kMiscStatus;
        SetField(*control, &QACONTROL::dwViewStatus, kViewStatus);
        SetField(*control, &QACONTROL::dwPointerActivationPolicy, DWORD{0});
        return S_OK;
    });
}

STDMETHODIMP CompositeControlBase::SetContentExtent(LPSIZEL size) { return SetExtent(DVASPECT_CONTENT, size); }

STDMETHODIMP CompositeControlBase::GetContentExtent(LPSIZEL size) { return GetExtent(DVASPECT_CONTENT, size); }

// --- IDataObject

STDMETHODIMP CompositeControlBase::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) {
    FW_RETURN_HR_IF_NULL(E_POINTER, cookie);
    if (!m_dataAdvise) FW_RETURN_IF_FAILED(::CreateDataAdviseHolder(m_dataAdvise.put()));
    // Passes this object as the data source the holder's connections belong to.
    return m_dataAdvise->Advise(this, format, flags, sink, cookie);
}

STDMETHODIMP CompositeControlBase::DUnadvise(DWORD cookie) {
    return m_dataAdvise ? m_dataAdvise->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP CompositeControlBase::EnumDAdvise(IEnumSTATDATA** advises) {
    FW_RETURN_HR_IF_NULL(E_POINTER, advises);
    *advises = nullptr;
    return m_dataAdvise ? m_dataAdvise->EnumAdvise(advises) : OLE_E_ADVISENOTSUPPORTED;
}

// --- IProvideClassInfo, IProvideClassInfo2

STDMETHODIMP CompositeControlBase::GetClassInfo(ITypeInfo** info) {
    FW_RETURN_HR_IF_NULL(E_POINTER, info);
    return GetTypeInfoOf(m_clsid, info);
}

STDMETHODIMP CompositeControlBase::GetGUID(DWORD kind, GUID* guid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, guid);
    // The default event interface is the one kind of GUID offered; a control without events
    // returns E_FAIL below.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    if (m_defaultSource == IID_NULL) return E_FAIL;
    *guid = m_defaultSource;
    return S_OK;
}

}  // namespace fw
