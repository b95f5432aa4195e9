#include "gridkit/CGXEditControl.h"

#include "gridkit/CGXGridCore.h"

#include <commctrl.h>

#include <algorithm>

CGXEditControl::CGXEditControl(CGXGridCore* grid, WORD id) : CGXControl(grid), m_nId(id) {}

CGXEditControl::~CGXEditControl() {
    if (m_wnd) ::RemoveWindowSubclass(m_wnd.get(), EditProc, 0);
}

HWND CGXEditControl::CreateEditWindow() {
    return ::CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL | ES_MULTILINE, 0, 0, 0, 0,
                             m_pGrid->GridWnd(), reinterpret_cast<HMENU>(UINT_PTR(m_nId)),
                             reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(m_pGrid->GridWnd(), GWLP_HINSTANCE)),
                             nullptr);
}

HWND CGXEditControl::GetWindowHandle() {
    if (!m_wnd && m_pGrid->GridWnd()) {
        m_wnd.reset(CreateEditWindow());
        if (m_wnd) ::SetWindowSubclass(m_wnd.get(), EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    return m_wnd.get();
}

void CGXEditControl::SetWindowTextQuiet(const std::string& text) {
    m_bSettingText = true;
    ::SetWindowTextA(m_wnd.get(), text.c_str());
    m_bSettingText = false;
}

void CGXEditControl::SetActive(BOOL active) {
    if (bool(active) == m_bActive) return;
    HWND wnd = GetWindowHandle();
    if (active) {
        if (!m_bModify) m_strValue = m_pGrid->GetValueRowCol(m_nRow, m_nCol);
        m_bActive = true;
        if (!wnd) return;
        SetWindowTextQuiet(m_strValue);
        PlaceWindow();
        ::ShowWindow(wnd, SW_SHOW);
        ::SetFocus(wnd);
    } else {
        m_bActive = false;
        m_bModify = false;
        if (!wnd) return;
        const bool hadFocus = ::GetFocus() == wnd || ::IsChild(wnd, ::GetFocus());
        ::ShowWindow(wnd, SW_HIDE);
        if (hadFocus) ::SetFocus(m_pGrid->GridWnd());
    }
    m_pGrid->InvalidateCell(m_nRow, m_nCol);
}

void CGXEditControl::PlaceWindow() {
    if (!m_wnd) return;
    RECT r = m_pGrid->CalcRectFromRowColExEx(m_nRow, m_nCol);
    r.right -= 1;  // leave the grid lines visible
    r.bottom -= 1;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    ::SendMessageA(m_wnd.get(), WM_SETFONT, WPARAM(m_pGrid->LookupFont(style.GetFont())), FALSE);
    ::SendMessageA(m_wnd.get(), EM_SETREADONLY, IsReadOnly(), 0);
    const int inset = 2;
    ::SetWindowPos(m_wnd.get(), HWND_TOP, r.left + inset, r.top + 1, std::max(0L, r.right - r.left - inset),
                   std::max(0L, r.bottom - r.top - 1), SWP_NOACTIVATE);
}

BOOL CGXEditControl::GetValue(std::string& value) const {
    if (!m_bActive) return CGXControl::GetValue(value);
    value = m_wnd ? WindowText(m_wnd.get()) : m_strValue;
    return TRUE;
}

void CGXEditControl::SetCurrentText(const std::string& text) {
    m_strValue = text;
    if (m_wnd) SetWindowTextQuiet(text);
}

void CGXEditControl::Reset() {
    CGXControl::Reset();
    if (m_bActive && m_wnd) {
        SetWindowTextQuiet(m_strValue);
        ::SendMessageA(m_wnd.get(), EM_SETSEL, 0, -1);
    }
}

void CGXEditControl::Refresh() {
    if (m_bActive) PlaceWindow();
    CGXControl::Refresh();
}

BOOL CGXEditControl::WantsKey(UINT vk) const {
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: case VK_DELETE: case VK_BACK:
        return TRUE;
    case VK_UP: case VK_DOWN:
        return m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetAllowEnter();
    default:
        return FALSE;
    }
}

BOOL CGXEditControl::KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_wnd) return FALSE;
    m_bForwarding = true;
    ::SendMessageA(m_wnd.get(), nMessage, nChar, LPARAM(nRepCnt | (nFlags << 16)));
    m_bForwarding = false;
    return TRUE;
}

BOOL CGXEditControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_wnd || HWND(lParam) != m_wnd.get()) return FALSE;
    if (HIWORD(wParam) == EN_CHANGE && m_bActive && !m_bSettingText) OnModifyCell();
    return TRUE;
}

LRESULT CALLBACK CGXEditControl::EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<CGXEditControl*>(refData);
    try {
        switch (msg) {
        case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN:
            // Keys the grid forwards (KeyPressed) have been through ProcessKeys already.
            if (!self->m_bForwarding &&
                self->m_pGrid->ProcessKeys(wnd, msg, UINT(wParam), LOWORD(lParam), HIWORD(lParam)))
                return 0;
            if (msg == WM_CHAR && wParam >= 32) {
                // The text this character would leave in the editor must pass ValidateString.
                std::string text = WindowText(wnd);
                DWORD from = 0, to = 0;
                ::SendMessageA(wnd, EM_GETSEL, WPARAM(&from), LPARAM(&to));
                from = std::min<DWORD>(from, DWORD(text.size()));
                to = std::clamp<DWORD>(to, from, DWORD(text.size()));
                text.replace(from, to - from, 1, char(wParam));
                if (!self->ValidateString(text)) {
                    ::MessageBeep(MB_OK);
                    return 0;
                }
            }
            break;
        default:
            break;
        }
        return self->EditorWindowDefault(wnd, msg, wParam, lParam);
    } catch (...) {
        return 0;
    }
}
