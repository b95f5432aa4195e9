/*
 * Ties a grid object to a Win32 window and turns window messages into calls on the grid core.
 * ClassWindowProc finds the object in the window's user data, which is filled at WM_NCCREATE for
 * windows made by Create and by SubclassWindow for existing ones. ProcessWindowMessage then runs
 * the message map, whose handlers unpack the parameters; an empty answer passes the message to
 * DefWindowProcA. The user data and m_hWnd point at each other, so they are set and cleared as a
 * pair.
 */
#include "gridkit/CGXGridWnd.h"

#include "framework/MessageScope.h"
#include "gridkit/CGXToolTipCtrlProxy.h"
#include "gridkit/GXKit.h"

#include <windowsx.h>
#undef SubclassWindow  // windowsx.h's macro would hide the member

namespace {
// What Create hands to WM_NCCREATE. The dialog manager hands its items nothing
// or their creation data, which starts with its byte count (never 0), so the
// leading zero tells ours apart.
struct CreateParams {
    // Must stay the first member: ClassWindowProc reads these two bytes before it knows whose data
    // it was given.
    WORD zero = 0;
    CGXGridWnd* grid = nullptr;
};

bool IsKitWindow(HWND wnd) {
    char name[16] = {};
    ::GetClassNameA(wnd, name, sizeof name);
    // Class names ignore case, hence the comparison without it. If the name cannot be read, the
    // zeroed buffer compares as empty text and does not match.
    return lstrcmpiA(name, GX_WNDCLASS) == 0;
}

// Coordinates are signed: with the mouse captured, a point left of the client area has a negative
// x, which LOWORD would turn from -1 into 65535.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
}  // namespace

CGXGridWnd::~CGXGridWnd() {
    // A detached object no longer owns a window, so there is nothing to close or destroy.
    if (!m_hWnd) return;
    // Close an open editor without running hooks of a half-destroyed object.
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->SetActive(FALSE);
    // Detaching comes first, so the messages sent by DestroyWindow find no object and go to the
    // default procedure. PostNcDestroy is therefore not called on this path.
    HWND wnd = UnsubclassWindow();
    ::DestroyWindow(wnd);
}

BOOL CGXGridWnd::Create(DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle) {
    // One object serves one window at a time.
    if (m_hWnd) return FALSE;
    HINSTANCE module = GXGetClassModule();
    if (!module) return FALSE;
    // A local is enough, because WM_NCCREATE arrives before CreateWindowExA returns.
    CreateParams params{0, this};
    HWND wnd =
        ::CreateWindowExA(exStyle, GX_WNDCLASS, "", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)), module, &params);
    // m_hWnd is not set here: ClassWindowProc did so at WM_NCCREATE, so handlers that run during
    // creation can already use it.
    return wnd != nullptr;
}

BOOL CGXGridWnd::SubclassDlgItem(UINT id, HWND parent) { return SubclassWindow(::GetDlgItem(parent, int(id))); }

BOOL CGXGridWnd::SubclassWindow(HWND wnd) {
    // User data other than zero means that an object is already attached. The null test also
    // covers a dialog item that GetDlgItem did not find.
    if (m_hWnd || !wnd || !IsKitWindow(wnd) || ::GetWindowLongPtrA(wnd, GWLP_USERDATA)) return FALSE;
    ::SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_hWnd = wnd;
    return TRUE;
}

HWND CGXGridWnd::UnsubclassWindow() {
    HWND wnd = m_hWnd;
    // From here on ClassWindowProc finds no object and leaves the window's messages to the default
    // procedure.
    if (wnd) ::SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    return wnd;
}

BOOL CGXGridWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return RouteCommand(wParam, lParam); }

std::span<const fw::MessageEntry<CGXGridWnd>> CGXGridWnd::MessageMap() {
    // Static, because the returned span only refers to the table and must stay valid after the
    // call.
    static constexpr fw::MessageEntry<CGXGridWnd> map[] = {
        fw::On(WM_PAINT, &CGXGridWnd::OnPaint),
        fw::On(WM_NCPAINT, &CGXGridWnd::OnNcPaint),
        fw::On(WM_ERASEBKGND, &CGXGridWnd::OnEraseBkgnd),
        fw::On(WM_SIZE, &CGXGridWnd::OnSize),
        fw::On(WM_KEYDOWN, &CGXGridWnd::OnKey<WM_KEYDOWN>),
        fw::On(WM_KEYUP, &CGXGridWnd::OnKey<WM_KEYUP>),
        fw::On(WM_CHAR, &CGXGridWnd::OnKey<WM_CHAR>),
        fw::On(WM_SYSKEYDOWN, &CGXGridWnd::OnKey<WM_SYSKEYDOWN>),
        fw::On(WM_GETDLGCODE, &CGXGridWnd::OnGetDlgCode),
        fw::On(WM_LBUTTONDOWN, &CGXGridWnd::OnButton<&CGXGridCore::DoLButtonDown>),
        fw::On(WM_LBUTTONUP, &CGXGridWnd::OnButton<&CGXGridCore::DoLButtonUp>),
        fw::On(WM_LBUTTONDBLCLK, &CGXGridWnd::OnButton<&CGXGridCore::DoLButtonDblClk>),
        fw::On(WM_MOUSEMOVE, &CGXGridWnd::OnMouseMove),
        fw::On(WM_SETFOCUS, &CGXGridWnd::OnSetFocus),
        fw::On(WM_KILLFOCUS, &CGXGridWnd::OnKillFocus),
        fw::On(WM_COMMAND, &CGXGridWnd::OnCommandMessage),
        fw::On(WM_VSCROLL, &CGXGridWnd::OnScrollBar<SB_VERT>),
        fw::On(WM_HSCROLL, &CGXGridWnd::OnScrollBar<SB_HORZ>),
        fw::On(WM_MOUSEWHEEL, &CGXGridWnd::OnMouseWheel),
        fw::On(WM_ENABLE, &CGXGridWnd::OnEnable),
    };
    return map;
}

bool CGXGridWnd::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const Answer answer =
        fw::RunMessageMap(*this, MessageMap(), msg, wParam, lParam, [](UINT, WPARAM, LPARAM) { return Answer{}; });
    // Without an answer the result is just a filler 0, which ClassWindowProc does not use.
    result = answer.value_or(0);
    return answer.has_value();
}

CGXGridWnd::Answer CGXGridWnd::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    OnClientPainting();
    if (dc) {
        OnScrollBarsPainted();  // BeginPaint has painted the non-client area
        PaintBuffered(dc, ps.rcPaint);
        ::EndPaint(m_hWnd, &ps);
    }
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnNcPaint(WPARAM, LPARAM) {
    OnScrollBarsPainted();
    return std::nullopt;  // the default procedure draws the frame and the scroll bars
}

CGXGridWnd::Answer CGXGridWnd::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }  // the paint covers everything

CGXGridWnd::Answer CGXGridWnd::OnSize(WPARAM, LPARAM) {
    OnSizeChanged();
    if (CGXToolTipCtrlProxy* tips = GetTooltipProxy()) tips->OnGridRectChanged();
    return 0;
}

template <UINT Message>
CGXGridWnd::Answer CGXGridWnd::OnKey(WPARAM wParam, LPARAM lParam) {
    // The low word of lParam is the repeat count, the high word holds the scan code and key flags.
    if (ProcessKeys(m_hWnd, Message, UINT(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
    // Not consumed: an open editor gets the key as if typed into it.
    if (CGXControl* ctl = GetCurrentCellControl();
        ctl && ctl->IsActive() && ctl->KeyPressed(Message, UINT(wParam), LOWORD(lParam), HIWORD(lParam)))
        return 0;
    // Keys nobody took must reach the default procedure, which handles system keys such as Alt+F4.
    return std::nullopt;
}

CGXGridWnd::Answer CGXGridWnd::OnGetDlgCode(WPARAM, LPARAM lParam) {
    // lParam is null when Windows asks in general and not about one particular message.
    return GetDlgCode(reinterpret_cast<const MSG*>(lParam));
}

template <BOOL (CGXGridCore::*Handler)(UINT, POINT)>
CGXGridWnd::Answer CGXGridWnd::OnButton(WPARAM wParam, LPARAM lParam) {
    (this->*Handler)(UINT(wParam), PointOf(lParam));
    // The handler's own answer is dropped: the message counts as handled either way.
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const POINT pt = PointOf(lParam);
    if (CGXToolTipCtrlProxy* tips = GetTooltipProxy(); tips && GetParam()->IsEnableCellTips()) {
        // A window procedure gets only the parts of a message, so the structure to relay is put
        // together again. Its screen position stays zero.
        MSG m{m_hWnd, WM_MOUSEMOVE, wParam, lParam, DWORD(::GetMessageTime()), {}};
        tips->RelayEvent(&m);
        tips->OnMouseMove(UINT(wParam), pt);
    }
    DoMouseMove(UINT(wParam), pt);
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnSetFocus(WPARAM wParam, LPARAM) {
    OnGridSetFocus(HWND(wParam));
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnKillFocus(WPARAM wParam, LPARAM) {
    OnGridKillFocus(HWND(wParam));
    // Focus that moves to a child of the grid, such as an editor's window, must not end the edit.
    // A null handle means that no window takes the focus, and that does end it.
    if (HWND to = HWND(wParam); !to || (to != m_hWnd && !::IsChild(m_hWnd, to))) EndEditing();
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnCommandMessage(WPARAM wParam, LPARAM lParam) {
    return OnCommand(wParam, lParam) ? Answer(0) : std::nullopt;
}

template <int Bar>
CGXGridWnd::Answer CGXGridWnd::OnScrollBar(WPARAM wParam, LPARAM) {
    OnScroll(Bar, UINT(wParam));
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnMouseWheel(WPARAM wParam, LPARAM) {
    // Each wheel notch is three rows: a delta of 120 gives 3 and -240 gives -6. Positive means
    // away from the user, towards the first row.
    const int lines = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
    const ROWCOL top = GetTopRow();
    // Scrolling up stops at row 1: from row 10 three lines lead to 7, from row 3 to 1. Scrolling
    // down from 10 leads to 13.
    SetTopRow(lines > 0 ? (top > ROWCOL(lines) ? top - ROWCOL(lines) : 1) : top + ROWCOL(-lines));
    return 0;
}

CGXGridWnd::Answer CGXGridWnd::OnEnable(WPARAM, LPARAM) {
    Redraw();
    return 0;
}

LRESULT CALLBACK CGXGridWnd::ClassWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // First: the grid's owner outlives whatever this message leads to.
    const fw::MessageScope scope;
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (const auto* params = static_cast<const CreateParams*>(create->lpCreateParams);
            params && params->zero == 0) {
            ::SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(params->grid));
            // Set before any other message is dispatched to the object, since handlers rely on
            // m_hWnd.
            params->grid->m_hWnd = wnd;
        }
    }
    auto* self = reinterpret_cast<CGXGridWnd*>(::GetWindowLongPtrA(wnd, GWLP_USERDATA));
    // Covers messages that precede WM_NCCREATE, dialog items not yet attached and windows already
    // detached.
    if (!self) return ::DefWindowProcA(wnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // The last message bypasses ProcessWindowMessage, so overrides of it do not see
        // WM_NCDESTROY. The default procedure runs first, then the object is detached, and
        // PostNcDestroy comes last with m_hWnd already null. The result waits in a local, so the
        // object is not touched afterwards.
        LRESULT r = ::DefWindowProcA(wnd, msg, wParam, lParam);
        self->UnsubclassWindow();
        self->PostNcDestroy();
        return r;
    }
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = self->ProcessWindowMessage(msg, wParam, lParam, result);
    } catch (...) {
        // No C++ exception leaves a window procedure.
        return 0;
    }
    return handled ? result : ::DefWindowProcA(wnd, msg, wParam, lParam);
}
