#include "gridkit/CGXComboBox.h"

#include "gridkit/CGXGridCore.h"

#include <commctrl.h>

#include <algorithm>

namespace {
constexpr int kDropLines = 8;
}  // namespace

CGXComboBox::CGXComboBox(CGXGridCore* grid, WORD id) : CGXControl(grid), m_nId(id) {}

CGXComboBox::~CGXComboBox() {
    if (HWND edit = EditChild()) ::RemoveWindowSubclass(edit, ComboProc, 1);
    if (m_wnd) ::RemoveWindowSubclass(m_wnd.get(), ComboProc, 0);
}

HWND CGXComboBox::GetWindowHandle() {
    if (!m_wnd && m_pGrid->GridWnd()) {
        m_wnd.reset(::CreateWindowExA(
            0, "COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 0, 0,
            m_pGrid->GridWnd(), reinterpret_cast<HMENU>(UINT_PTR(m_nId)),
            reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(m_pGrid->GridWnd(), GWLP_HINSTANCE)), nullptr));
        if (m_wnd) {
            ::SetWindowSubclass(m_wnd.get(), ComboProc, 0, reinterpret_cast<DWORD_PTR>(this));
            if (HWND edit = EditChild()) ::SetWindowSubclass(edit, ComboProc, 1, reinterpret_cast<DWORD_PTR>(this));
        }
    }
    return m_wnd.get();
}

HWND CGXComboBox::EditChild() const {
    if (!m_wnd) return nullptr;
    COMBOBOXINFO info{sizeof info};
    return ::GetComboBoxInfo(m_wnd.get(), &info) ? info.hwndItem : nullptr;
}

void CGXComboBox::SetWindowTextQuiet(const std::string& text) {
    m_bSettingText = true;
    ::SetWindowTextA(m_wnd.get(), text.c_str());
    m_bSettingText = false;
}

void CGXComboBox::LoadChoiceList() {
    if (!m_bFillWithChoiceList || !GetWindowHandle()) return;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    // A cell without a choice list leaves the live list alone (filled with CB_ADDSTRING).
    if (!style.GetIncludeChoiceList()) return;
    const std::string& list = style.GetChoiceList();
    if (m_bListLoaded && list == m_strLoadedList) return;
    m_bSettingText = true;
    const std::string text = WindowText(m_wnd.get());
    ::SendMessageA(m_wnd.get(), CB_RESETCONTENT, 0, 0);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        ::SendMessageA(m_wnd.get(), CB_ADDSTRING, 0, LPARAM(entry.c_str()));
        start = end + 1;
    }
    ::SetWindowTextA(m_wnd.get(), text.c_str());
    m_bSettingText = false;
    m_strLoadedList = list;
    m_bListLoaded = true;
}

void CGXComboBox::Init(ROWCOL row, ROWCOL col) {
    CGXControl::Init(row, col);
    LoadChoiceList();
}

void CGXComboBox::PlaceWindow() {
    if (!m_wnd) return;
    RECT r = m_pGrid->CalcRectFromRowColExEx(m_nRow, m_nCol);
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    ::SendMessageA(m_wnd.get(), WM_SETFONT, WPARAM(m_pGrid->LookupFont(style.GetFont())), FALSE);
    const int height = std::max(0L, r.bottom - r.top - 1);
    // The selection field fills the cell; the list drops below it.
    ::SendMessageA(m_wnd.get(), CB_SETITEMHEIGHT, WPARAM(-1), std::max(1, height - 6));
    const int item = int(::SendMessageA(m_wnd.get(), CB_GETITEMHEIGHT, 0, 0));
    ::SetWindowPos(m_wnd.get(), HWND_TOP, r.left, r.top, std::max(0L, r.right - r.left - 1),
                   height + kDropLines * std::max(item, 1) + 2, SWP_NOACTIVATE);
}

void CGXComboBox::SetActive(BOOL active) {
    if (bool(active) == m_bActive) return;
    HWND wnd = GetWindowHandle();
    if (active) {
        if (!m_bModify) m_strValue = m_pGrid->GetValueRowCol(m_nRow, m_nCol);
        m_bActive = true;
        if (!wnd) return;
        LoadChoiceList();
        SetWindowTextQuiet(m_strValue);
        PlaceWindow();
        ::ShowWindow(wnd, SW_SHOW);
        ::SetFocus(EditChild() ? EditChild() : wnd);
    } else {
        m_bActive = false;
        m_bModify = false;
        if (!wnd) return;
        const bool hadFocus = ::GetFocus() == wnd || ::IsChild(wnd, ::GetFocus());
        ::SendMessageA(wnd, CB_SHOWDROPDOWN, FALSE, 0);
        ::ShowWindow(wnd, SW_HIDE);
        if (hadFocus) ::SetFocus(m_pGrid->GridWnd());
    }
    m_pGrid->InvalidateCell(m_nRow, m_nCol);
}

BOOL CGXComboBox::GetValue(std::string& value) const {
    if (!m_bActive) return CGXControl::GetValue(value);
    value = m_wnd ? WindowText(m_wnd.get()) : m_strValue;
    return TRUE;
}

BOOL CGXComboBox::GetSelectedText(std::string& text) const {
    text.clear();
    HWND edit = EditChild();
    if (!edit) return FALSE;
    const std::string all = WindowText(edit);
    DWORD from = 0, to = 0;
    ::SendMessageA(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    from = std::min<DWORD>(from, DWORD(all.size()));
    to = std::clamp<DWORD>(to, from, DWORD(all.size()));
    text = all.substr(from, to - from);
    return TRUE;
}

void CGXComboBox::SetCurrentText(const std::string& text) {
    m_strValue = text;
    if (m_wnd) SetWindowTextQuiet(text);
}

void CGXComboBox::Reset() {
    CGXControl::Reset();
    if (m_bActive && m_wnd) SetWindowTextQuiet(m_strValue);
}

void CGXComboBox::Refresh() {
    LoadChoiceList();
    if (m_bActive) PlaceWindow();
    CGXControl::Refresh();
}

BOOL CGXComboBox::WantsKey(UINT vk) const {
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: case VK_DELETE: case VK_BACK: case VK_F4:
        return TRUE;
    case VK_UP: case VK_DOWN:
        return m_bWantArrowKeys;
    default:
        return FALSE;
    }
}

BOOL CGXComboBox::KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    HWND target = EditChild() ? EditChild() : m_wnd.get();
    if (!target) return FALSE;
    m_bForwarding = true;
    ::SendMessageA(target, nMessage, nChar, LPARAM(nRepCnt | (nFlags << 16)));
    m_bForwarding = false;
    return TRUE;
}

BOOL CGXComboBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_wnd || HWND(lParam) != m_wnd.get()) return FALSE;
    if (!m_bActive || m_bSettingText) return TRUE;
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE: {
        const LRESULT index = ::SendMessageA(m_wnd.get(), CB_GETCURSEL, 0, 0);
        const LRESULT len = index < 0 ? CB_ERR : ::SendMessageA(m_wnd.get(), CB_GETLBTEXTLEN, index, 0);
        if (len < 0) return TRUE;
        std::string text(size_t(len) + 1, '\0');
        ::SendMessageA(m_wnd.get(), CB_GETLBTEXT, index, LPARAM(text.data()));
        text.resize(size_t(len));
        // The edit field follows the choice only after this notification; put it there now
        // so that whoever reads the value in OnModifyCell sees the choice.
        SetWindowTextQuiet(text);
        OnModifyCell();
        break;
    }
    case CBN_EDITCHANGE:
        OnModifyCell();
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CGXComboBox::HitButton(const RECT& cell, POINT pt) const {
    const int w = ::GetSystemMetrics(SM_CXVSCROLL);
    return ::PtInRect(&cell, pt) && pt.x >= cell.right - w - 1;
}

void CGXComboBox::OnClickedButton() {
    if (m_bActive && m_wnd) ::SendMessageA(m_wnd.get(), CB_SHOWDROPDOWN, TRUE, 0);
}

void CGXComboBox::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                       const CGXStyle* standardStyle) {
    RECT text = rect;
    const int w = ::GetSystemMetrics(SM_CXVSCROLL);
    text.right = std::max(text.left, text.right - w - 1);
    CGXControl::Draw(dc, rect, row, col, style, standardStyle);
    if (IsReadOnly()) return;
    RECT button{text.right, rect.top + 1, rect.right - 1, rect.bottom - 1};
    ::DrawFrameControl(dc, &button, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | (style.GetEnabled() ? 0 : DFCS_INACTIVE));
}

LRESULT CALLBACK CGXComboBox::ComboProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR refData) {
    auto* self = reinterpret_cast<CGXComboBox*>(refData);
    try {
        switch (msg) {
        case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN:
            if (self->m_bForwarding) break;
            // While the list is dropped down, Enter and Escape close it.
            if ((wParam == VK_RETURN || wParam == VK_ESCAPE) &&
                ::SendMessageA(self->m_wnd.get(), CB_GETDROPPEDSTATE, 0, 0))
                break;
            if (self->m_pGrid->ProcessKeys(wnd, msg, UINT(wParam), LOWORD(lParam), HIWORD(lParam)))
                return 0;
            break;
        default:
            break;
        }
        return self->EditorWindowDefault(wnd, msg, wParam, lParam);
    } catch (...) {
        return 0;
    }
}
