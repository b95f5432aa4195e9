/*
 * Lays a child window over a grid cell and keeps its text in step with the cell's value.
 * GetWindowHandle creates the window when it is first needed, and SetActive then fills, places,
 * shows and hides that same window. WindowProc subclasses it, and an inner child if there is one:
 * it offers keys to the grid first, filters typed and pasted text and reports focus changes.
 * m_bForwarding and m_bGivingFocus mark what the control causes itself, so that WindowProc does
 * not report it back to the grid.
 */
#include "gridkit/CGXWindowedControl.h"

#include "framework/MessageScope.h"
#include "framework/TextConv.h"
#include "gridkit/CGXGridCore.h"

#include <commctrl.h>

CGXWindowedControl::CGXWindowedControl(CGXGridCore* grid, WORD id) : CGXControl(grid), m_nId(id) {}

CGXWindowedControl::~CGXWindowedControl() {
    // Both subclasses carry a raw pointer to this object. They must go before m_wnd destroys the
    // window, or its last messages would reach an object already being torn down.
    if (m_hSubclassedChild) ::RemoveWindowSubclass(m_hSubclassedChild, WindowProc, 0);
    if (m_wnd) ::RemoveWindowSubclass(m_wnd.get(), WindowProc, 0);
}

HWND CGXWindowedControl::CreateChildWindow(const wchar_t* className, DWORD style) const {
    HWND grid = m_pGrid->GridWnd();
    return ::CreateWindowExW(0, className, L"", WS_CHILD | style, 0, 0, 0, 0, grid,
                             reinterpret_cast<HMENU>(UINT_PTR(m_nId)),
                             reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(grid, GWLP_HINSTANCE)), nullptr);
}

HWND CGXWindowedControl::GetWindowHandle() {
    // A child needs the grid's window as its parent, so nothing is created before that exists; a
    // failed creation is tried again on the next call.
    if (!m_wnd && m_pGrid->GridWnd()) {
        m_wnd.reset(CreateControlWindow());
        if (m_wnd) ::SetWindowSubclass(m_wnd.get(), WindowProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    return m_wnd.get();
}

void CGXWindowedControl::SubclassChild(HWND child) {
    // The child gets the same procedure and object as m_wnd, so its keys, pastes and focus changes
    // take the same path.
    if (!child || child == m_hSubclassedChild) return;
    if (::SetWindowSubclass(child, WindowProc, 0, reinterpret_cast<DWORD_PTR>(this))) m_hSubclassedChild = child;
}

void CGXWindowedControl::SetWindowTextQuiet(const std::string& text) {
    const std::wstring wide = fw::ToWide(text);
    if (!m_wnd || WideWindowText(m_wnd.get()) == wide) return;  // unchanged: no repaint
    // Raised just for the call, so code reached from within it can tell this change from typing.
    m_bSettingText = true;
    ::SetWindowTextW(m_wnd.get(), wide.c_str());
    m_bSettingText = false;
}

void CGXWindowedControl::SetEditorFont(HWND wnd, HFONT font) {
    if (HFONT(::SendMessageW(wnd, WM_GETFONT, 0, 0)) != font) ::SendMessageW(wnd, WM_SETFONT, WPARAM(font), FALSE);
}

void CGXWindowedControl::SetEditorReadOnly(HWND edit, bool readOnly) {
    // EM_SETREADONLY changes this style bit, so the window itself tells the current state and no
    // copy has to be kept.
    const bool now = (::GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
    if (now != readOnly) ::SendMessageW(edit, EM_SETREADONLY, readOnly, 0);
}

void CGXWindowedControl::SetEditorRect(const RECT& rect) {
    // The same rectangle again costs no window call. Hiding in SetActive neither moves nor sizes
    // the window, so m_placed still holds when it is shown again.
    if (!m_wnd || (m_placed && ::EqualRect(&*m_placed, &rect))) return;
    m_placed = rect;
    ::SetWindowPos(m_wnd.get(), HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOACTIVATE);
}

std::wstring CGXWindowedControl::WideWindowText(HWND wnd) {
    // The length leaves out the terminating null, which GetWindowTextW needs room for: "abc" takes
    // a buffer of 4, the call returns 3, and the text is cut to 3.
    std::wstring text(size_t(::GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(wnd, text.data(), int(text.size()))));
    return text;
}

std::string CGXWindowedControl::WindowText(HWND wnd) { return fw::ToNarrow(WideWindowText(wnd)); }

void CGXWindowedControl::SetActive(BOOL active) {
    if (bool(active) == m_bActive) return;
    HWND wnd = GetWindowHandle();
    if (active) {
        // With m_bModify set, m_strValue already holds a changed text, which the grid's value must
        // not overwrite.
        if (!m_bModify) m_strValue = m_pGrid->GetValueRowCol(m_nRow, m_nCol);
        m_bActive = true;
        if (!wnd) return;
        OnShowWindow();
        // Text and place are set while the window is still hidden, so it does not appear with the
        // previous cell's content or position.
        SetWindowTextQuiet(m_strValue);
        PlaceWindow();
        ::ShowWindow(wnd, SW_SHOW);
        if (m_pGrid->EditorTakesFocus()) {
            // Keeps WM_SETFOCUS in WindowProc from reporting a focus change that the control makes
            // itself.
            m_bGivingFocus = true;
            ::SetFocus(TextWindow() ? TextWindow() : wnd);
            m_bGivingFocus = false;
        }
    } else {
        // Cleared before the window is hidden, so that code reached from there already finds the
        // control inactive.
        m_bActive = false;
        m_bModify = false;
        if (!wnd) return;
        // Asked before hiding, while the answer still tells where the keyboard was. IsChild covers
        // a text window inside the control's window.
        const bool hadFocus = ::GetFocus() == wnd || ::IsChild(wnd, ::GetFocus());
        OnHideWindow();
        // Hidden without the window manager's repaint of what it uncovers (under Wine that
        // erases the whole form, milliseconds a move): the grid repaints the place itself.
        RECT place{};
        ::GetWindowRect(wnd, &place);
        ::MapWindowPoints(nullptr, m_pGrid->GridWnd(), reinterpret_cast<POINT*>(&place), 2);
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(m_pGrid->GridWnd(), &place, FALSE);
        // Otherwise the keyboard could stay with a hidden window.
        if (hadFocus) ::SetFocus(m_pGrid->GridWnd());
    }
    m_pGrid->InvalidateCell(m_nRow, m_nCol);
}

BOOL CGXWindowedControl::GetValue(std::string& value) const {
    // While inactive, the window may still hold the text of the cell edited last, so it is not
    // asked.
    if (!m_bActive) return CGXControl::GetValue(value);
    value = m_wnd ? WindowText(m_wnd.get()) : m_strValue;
    return TRUE;
}

void CGXWindowedControl::SetCurrentText(const std::string& text) {
    m_strValue = text;
    if (m_wnd) SetWindowTextQuiet(text);
}

void CGXWindowedControl::Reset() {
    CGXControl::Reset();
    // The base goes first, because the window is filled from m_strValue.
    if (m_bActive && m_wnd) SetWindowTextQuiet(m_strValue);
}

void CGXWindowedControl::Refresh() {
    if (m_bActive) PlaceWindow();
    CGXControl::Refresh();
}

BOOL CGXWindowedControl::KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    HWND target = TextWindow() ? TextWindow() : m_wnd.get();
    if (!target) return FALSE;
    // Without the flag, WindowProc would offer the key to ProcessKeys again instead of letting the
    // editor have it. The message's lParam is rebuilt from its two halves: a count of 1 and flags
    // 0x1E give 0x001E0001.
    m_bForwarding = true;
    ::SendMessageA(target, nMessage, nChar, LPARAM(nRepCnt | (nFlags << 16)));
    m_bForwarding = false;
    return TRUE;
}

LRESULT CALLBACK CGXWindowedControl::WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR refData) {
    // First: the grid's owner outlives whatever this message leads to.
    const fw::MessageScope scope;
    auto* self = reinterpret_cast<CGXWindowedControl*>(refData);
    try {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
            // The grid sees a key first unless the control keeps it or is forwarding it; a key the
            // grid handles never reaches the editor.
            if (!self->m_bForwarding && !self->KeepsKey(msg, wParam) &&
                self->m_pGrid->ProcessKeys(wnd, msg, UINT(wParam), LOWORD(lParam), HIWORD(lParam)))
                return 0;
            // Forwarding skips just the grid, so forwarded characters are checked here as well.
            if (msg == WM_CHAR && !self->AcceptChar(wnd, wParam)) {
                ::MessageBeep(MB_OK);
                return 0;
            }
            return ::DefSubclassProc(wnd, msg, wParam, lParam);
        case WM_PASTE:
            if (!self->AcceptPaste(wnd)) {
                ::MessageBeep(MB_OK);
                return 0;
            }
            return ::DefSubclassProc(wnd, msg, wParam, lParam);
        case WM_GETDLGCODE: {
            // A multi-line edit claims every key; Enter and Escape follow the grid's rule instead.
            const MSG* key = reinterpret_cast<const MSG*>(lParam);
            LRESULT code = ::DefSubclassProc(wnd, msg, wParam, lParam);
            // key is null when the dialog manager asks in general rather than about one message;
            // the editor's own answer then stands. The grid's code is added last and can claim the
            // key again.
            if (key && key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
                code &= ~LRESULT(DLGC_WANTMESSAGE);
            return code | self->m_pGrid->GetDlgCode(key);
        }
        case WM_SETFOCUS: {
            // The editor handles the message first, so it has finished its own focus work when the
            // grid hears of it. wParam names the window that lost the focus.
            const LRESULT r = ::DefSubclassProc(wnd, msg, wParam, lParam);
            if (!self->m_bGivingFocus) self->m_pGrid->OnEditorSetFocus(HWND(wParam));
            return r;
        }
        case WM_KILLFOCUS: {
            const LRESULT r = ::DefSubclassProc(wnd, msg, wParam, lParam);
            // Reported without a flag check, so the grid also hears of it when the control moves
            // the focus itself. Here wParam names the window that receives the focus.
            self->m_pGrid->OnEditorKillFocus(HWND(wParam));
            return r;
        }
        default: return ::DefSubclassProc(wnd, msg, wParam, lParam);
        }
    } catch (...) {
        return 0;  // no C++ exception leaves a window procedure
    }
}
