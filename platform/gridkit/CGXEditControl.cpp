/*
 * Lays a multiline EDIT child over its cell, names the keys it wants and reports user changes
 * through OnModifyCell. Typed characters and pasted text take one path: AcceptsReplacement builds
 * the text as it would stand afterwards and asks ValidateString before the edit happens.
 */
#include "gridkit/CGXEditControl.h"

#include "framework/TextConv.h"
#include "gridkit/CGXGridCore.h"

#include <algorithm>
#include <limits>
#include <string_view>

CGXEditControl::CGXEditControl(CGXGridCore* grid, WORD id) : CGXWindowedControl(grid, id) {}

HWND CGXEditControl::CreateControlWindow() { return CreateChildWindow(L"EDIT", ES_AUTOHSCROLL | ES_MULTILINE); }

void CGXEditControl::PlaceWindow() {
    // The largest LONG means no limit on the right edge; std::min in PlaceEditor then keeps the
    // cell's own edge.
    PlaceEditor(m_pGrid->CalcRectFromRowColExEx(m_nRow, m_nCol), std::numeric_limits<LONG>::max());
}

void CGXEditControl::PlaceEditor(RECT cell, LONG right) {
    if (!m_wnd) return;
    cell.right = std::min(cell.right - 1, right);  // leave the grid lines visible
    cell.bottom -= 1;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    SetEditorFont(m_wnd.get(), m_pGrid->LookupFont(style.GetFont()));
    SetEditorReadOnly(m_wnd.get(), IsReadOnly() != FALSE);
    const LONG left = cell.left + 2, top = cell.top + 1;
    // Keeps a tiny cell from giving an inverted rectangle: with x from 100 to 101, right becomes
    // 100 and left 102, so the width ends as 0.
    SetEditorRect(RECT{left, top, std::max(left, cell.right), std::max(top, cell.bottom)});
}

void CGXEditControl::Reset() {
    CGXWindowedControl::Reset();
    if (m_bActive && m_wnd) ::SendMessageA(m_wnd.get(), EM_SETSEL, 0, -1);
}

BOOL CGXEditControl::WantsKey(UINT vk) const {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_BACK: return TRUE;
    case VK_UP:
    case VK_DOWN: return m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetAllowEnter();
    default: return FALSE;
    }
}

BOOL CGXEditControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_wnd || HWND(lParam) != m_wnd.get()) return FALSE;
    // Changes made while m_bSettingText is set, or while the control is inactive, are not user
    // edits, yet the command still counts as handled.
    if (HIWORD(wParam) == EN_CHANGE && m_bActive && !m_bSettingText) OnModifyCell();
    return TRUE;
}

bool CGXEditControl::AcceptChar(HWND wnd, WPARAM ch) {
    // Control codes such as Backspace (8) skip the check, as they are not inserted as text.
    if (ch < 32) return true;
    const wchar_t c = wchar_t(ch);
    return AcceptsReplacement(wnd, std::wstring_view(&c, 1));
}

bool CGXEditControl::AcceptPaste(HWND wnd) {
    std::wstring clip;
    if (!::OpenClipboard(wnd)) return true;  // nothing to paste: the editor does nothing
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // Copied here because the pointer holds only until GlobalUnlock.
            clip = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return AcceptsReplacement(wnd, clip);
}

bool CGXEditControl::AcceptsReplacement(HWND wnd, std::wstring_view insert) {
    std::wstring text = WideWindowText(wnd);  // the selection counts UTF-16 units
    DWORD from = 0, to = 0;
    ::SendMessageW(wnd, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    from = std::min<DWORD>(from, DWORD(text.size()));
    // Relies on `from` being clamped first. With "abcd", selection 1 to 3 and "X" inserted, the
    // checked text is "aXd".
    to = std::clamp<DWORD>(to, from, DWORD(text.size()));
    text.replace(from, to - from, insert);
    return ValidateString(fw::ToNarrow(text)) != FALSE;
}
