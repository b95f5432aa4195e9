#include "gridkit/CGXGridWnd.h"

#include "gridkit/CGXToolTipCtrlProxy.h"
#include "gridkit/GXKit.h"

#include <windowsx.h>
#undef SubclassWindow  // windowsx.h's macro would hide the member

namespace {
thread_local CGXGridWnd* t_creating = nullptr;  // the object whose Create is running

bool IsKitWindow(HWND wnd) {
    char name[16] = {};
    ::GetClassNameA(wnd, name, sizeof name);
    return lstrcmpiA(name, GX_WNDCLASS) == 0;
}
}  // namespace

CGXGridWnd::~CGXGridWnd() {
    if (!m_hWnd) return;
    // Close an open editor without running hooks of a half-destroyed object.
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->SetActive(FALSE);
    HWND wnd = UnsubclassWindow();
    ::DestroyWindow(wnd);
}

BOOL CGXGridWnd::Create(DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle) {
    if (m_hWnd) return FALSE;
    HINSTANCE module = GXGetClassModule();
    if (!module) return FALSE;
    t_creating = this;
    HWND wnd = ::CreateWindowExA(exStyle, GX_WNDCLASS, "", style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)), module,
                                 nullptr);
    t_creating = nullptr;
    return wnd != nullptr;
}

BOOL CGXGridWnd::SubclassDlgItem(UINT id, HWND parent) {
    return SubclassWindow(::GetDlgItem(parent, int(id)));
}

BOOL CGXGridWnd::SubclassWindow(HWND wnd) {
    if (m_hWnd || !wnd || !IsKitWindow(wnd) || ::GetWindowLongPtrA(wnd, GWLP_USERDATA)) return FALSE;
    ::SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_hWnd = wnd;
    return TRUE;
}

HWND CGXGridWnd::UnsubclassWindow() {
    HWND wnd = m_hWnd;
    if (wnd) ::SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    return wnd;
}

BOOL CGXGridWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return RouteCommand(wParam, lParam); }

bool CGXGridWnd::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = ::BeginPaint(m_hWnd, &ps)) {
            PaintBuffered(dc, ps.rcPaint);
            ::EndPaint(m_hWnd, &ps);
        }
        return true;
    }
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_SIZE:
        OnSizeChanged();
        if (CGXToolTipCtrlProxy* tips = GetTooltipProxy()) tips->OnGridRectChanged();
        return true;
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN:
        if (ProcessKeys(m_hWnd, msg, UINT(wParam), LOWORD(lParam), HIWORD(lParam))) return true;
        // Not consumed: an open editor gets the key as if typed into it.
        if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive())
            return ctl->KeyPressed(msg, UINT(wParam), LOWORD(lParam), HIWORD(lParam)) != FALSE;
        return false;
    case WM_GETDLGCODE:
        result = GetDlgCode(reinterpret_cast<const MSG*>(lParam));
        return true;
    case WM_LBUTTONDOWN:
        DoLButtonDown(UINT(wParam), pt);
        return true;
    case WM_LBUTTONUP:
        DoLButtonUp(UINT(wParam), pt);
        return true;
    case WM_LBUTTONDBLCLK:
        DoLButtonDblClk(UINT(wParam), pt);
        return true;
    case WM_MOUSEMOVE:
        if (CGXToolTipCtrlProxy* tips = GetTooltipProxy(); tips && GetParam()->IsEnableCellTips()) {
            MSG m{m_hWnd, msg, wParam, lParam, DWORD(::GetMessageTime()), {}};
            tips->RelayEvent(&m);
            tips->OnMouseMove(UINT(wParam), pt);
        }
        DoMouseMove(UINT(wParam), pt);
        return true;
    case WM_SETFOCUS:
        OnGridSetFocus(HWND(wParam));
        return true;
    case WM_KILLFOCUS:
        OnGridKillFocus(HWND(wParam));
        if (HWND to = HWND(wParam); !to || (to != m_hWnd && !::IsChild(m_hWnd, to))) EndEditing();
        return true;
    case WM_COMMAND:
        return OnCommand(wParam, lParam) != FALSE;
    case WM_VSCROLL:
        OnScroll(SB_VERT, UINT(wParam));
        return true;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, UINT(wParam));
        return true;
    case WM_MOUSEWHEEL: {
        const int lines = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
        const ROWCOL top = GetTopRow();
        SetTopRow(lines > 0 ? (top > ROWCOL(lines) ? top - ROWCOL(lines) : 1) : top + ROWCOL(-lines));
        return true;
    }
    case WM_ENABLE:
        Redraw();
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK CGXGridWnd::ClassWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CGXGridWnd*>(::GetWindowLongPtrA(wnd, GWLP_USERDATA));
    if (!self && msg == WM_NCCREATE && t_creating) {
        self = std::exchange(t_creating, nullptr);
        ::SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_hWnd = wnd;
    }
    if (!self) return ::DefWindowProcA(wnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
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
