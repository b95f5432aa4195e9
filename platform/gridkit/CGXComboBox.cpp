#include "gridkit/CGXComboBox.h"

#include "framework/TextConv.h"
#include "gridkit/CGXGridCore.h"

#include <commctrl.h>

#include <algorithm>

namespace {
constexpr int kDropLines = 8;
constexpr UINT_PTR kLockSubclass = 1;  // beside the windowed control's own subclass (0)
}  // namespace

CGXComboBox::CGXComboBox(CGXGridCore* grid, WORD id) : CGXWindowedControl(grid, id) {}

CGXComboBox::~CGXComboBox() {
    // The windows outlive this part of the object: they go with the windowed control.
    if (m_hLockedEdit) ::RemoveWindowSubclass(m_hLockedEdit, LockProc, kLockSubclass);
    if (m_wnd) ::RemoveWindowSubclass(m_wnd.get(), LockProc, kLockSubclass);
}

HWND CGXComboBox::CreateControlWindow() {
    HWND wnd = CreateChildWindow(L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL);
    if (!wnd) return nullptr;
    // Installed first, so the grid's key processing still sees every key before it.
    ::SetWindowSubclass(wnd, LockProc, kLockSubclass, reinterpret_cast<DWORD_PTR>(this));
    COMBOBOXINFO info{sizeof info};
    if (::GetComboBoxInfo(wnd, &info)) {
        if (::SetWindowSubclass(info.hwndItem, LockProc, kLockSubclass, reinterpret_cast<DWORD_PTR>(this)))
            m_hLockedEdit = info.hwndItem;
        SubclassChild(info.hwndItem);
    }
    return wnd;
}

HWND CGXComboBox::TextWindow() const {
    if (!m_wnd) return nullptr;
    COMBOBOXINFO info{sizeof info};
    return ::GetComboBoxInfo(m_wnd.get(), &info) ? info.hwndItem : nullptr;
}

void CGXComboBox::LoadChoiceList() {
    if (!m_bFillWithChoiceList || !GetWindowHandle()) return;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    // A cell without a choice list leaves the live list alone (filled with CB_ADDSTRING).
    if (!style.GetIncludeChoiceList()) return;
    const std::string& list = style.GetChoiceList();
    if (m_bListLoaded && list == m_strLoadedList) return;
    m_bSettingText = true;
    const std::wstring text = WideWindowText(m_wnd.get());
    ::SendMessageW(m_wnd.get(), CB_RESETCONTENT, 0, 0);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        const std::wstring entry = fw::ToWide(std::string_view(list).substr(start, end - start));
        ::SendMessageW(m_wnd.get(), CB_ADDSTRING, 0, LPARAM(entry.c_str()));
        start = end + 1;
    }
    ::SetWindowTextW(m_wnd.get(), text.c_str());
    m_bSettingText = false;
    m_strLoadedList = list;
    m_bListLoaded = true;
}

void CGXComboBox::Init(ROWCOL row, ROWCOL col) {
    CGXControl::Init(row, col);
    LoadChoiceList();
}

bool CGXComboBox::IsLocked() const { return IsReadOnly() || !m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetEnabled(); }

bool CGXComboBox::ChangesSelection(UINT msg, WPARAM key) const {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return key == VK_F4 || key == VK_UP || key == VK_DOWN;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL: return true;
    default: return false;
    }
}

LRESULT CALLBACK CGXComboBox::LockProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<CGXComboBox*>(refData);
    // A click into the edit field only places the caret.
    const bool editClick = (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && wnd != self->m_wnd.get();
    if (self->m_bActive && !editClick && self->ChangesSelection(msg, wParam) && self->IsLocked()) return 0;
    return ::DefSubclassProc(wnd, msg, wParam, lParam);
}

void CGXComboBox::PlaceWindow() {
    if (!m_wnd) return;
    RECT r = m_pGrid->CalcRectFromRowColExEx(m_nRow, m_nCol);
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    SetEditorFont(m_wnd.get(), m_pGrid->LookupFont(style.GetFont()));
    const bool locked = IsLocked();
    if (HWND edit = TextWindow()) SetEditorReadOnly(edit, locked);
    if (locked && ::SendMessageA(m_wnd.get(), CB_GETDROPPEDSTATE, 0, 0))
        ::SendMessageA(m_wnd.get(), CB_SHOWDROPDOWN, FALSE, 0);
    const int height = std::max(0L, r.bottom - r.top - 1);
    // The selection field fills the cell; the list drops below it.
    const int field = std::max(1, height - 6);
    if (::SendMessageA(m_wnd.get(), CB_GETITEMHEIGHT, WPARAM(-1), 0) != field)
        ::SendMessageA(m_wnd.get(), CB_SETITEMHEIGHT, WPARAM(-1), field);
    const int item = int(::SendMessageA(m_wnd.get(), CB_GETITEMHEIGHT, 0, 0));
    SetEditorRect(RECT{r.left, r.top, r.left + std::max(0L, r.right - r.left - 1),
                       r.top + height + kDropLines * std::max(item, 1) + 2});
}

void CGXComboBox::OnHideWindow() { ::SendMessageA(m_wnd.get(), CB_SHOWDROPDOWN, FALSE, 0); }

BOOL CGXComboBox::GetSelectedText(std::string& text) const {
    text.clear();
    HWND edit = TextWindow();
    if (!edit) return FALSE;
    const std::wstring all = WideWindowText(edit);  // the selection counts UTF-16 units
    DWORD from = 0, to = 0;
    ::SendMessageW(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    from = std::min<DWORD>(from, DWORD(all.size()));
    to = std::clamp<DWORD>(to, from, DWORD(all.size()));
    text = fw::ToNarrow(std::wstring_view(all).substr(from, to - from));
    return TRUE;
}

void CGXComboBox::Refresh() {
    LoadChoiceList();
    CGXWindowedControl::Refresh();
}

BOOL CGXComboBox::WantsKey(UINT vk) const {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_BACK:
    case VK_F4: return TRUE;
    case VK_UP:
    case VK_DOWN: return m_bWantArrowKeys;
    default: return FALSE;
    }
}

BOOL CGXComboBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_wnd || HWND(lParam) != m_wnd.get()) return FALSE;
    if (!m_bActive || m_bSettingText) return TRUE;
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE: {
        if (IsLocked()) return TRUE;
        const LRESULT index = ::SendMessageA(m_wnd.get(), CB_GETCURSEL, 0, 0);
        const LRESULT len = index < 0 ? CB_ERR : ::SendMessageW(m_wnd.get(), CB_GETLBTEXTLEN, index, 0);
        if (len < 0) return TRUE;
        std::wstring text(size_t(len) + 1, L'\0');
        ::SendMessageW(m_wnd.get(), CB_GETLBTEXT, index, LPARAM(text.data()));
        text.resize(size_t(len));
        // The edit field follows the choice only after this notification; put it there now
        // so that whoever reads the value in OnModifyCell sees the choice.
        SetWindowTextQuiet(fw::ToNarrow(text));
        OnModifyCell();
        break;
    }
    case CBN_EDITCHANGE: OnModifyCell(); break;
    default: break;
    }
    return TRUE;
}

BOOL CGXComboBox::HitButton(const RECT& cell, POINT pt, CGXChild** child) const {
    if (child) *child = nullptr;
    const int w = ::GetSystemMetrics(SM_CXVSCROLL);
    return ::PtInRect(&cell, pt) && pt.x >= cell.right - w - 1;
}

void CGXComboBox::OnClickedButton(CGXChild* child) {
    if (m_pGrid->StartEditing() && m_bActive && m_wnd && !IsLocked())
        ::SendMessageA(m_wnd.get(), CB_SHOWDROPDOWN, TRUE, 0);
    CGXWindowedControl::OnClickedButton(child);
}

void CGXComboBox::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                       const CGXStyle* standardStyle) {
    RECT text = rect;
    const int w = ::GetSystemMetrics(SM_CXVSCROLL);
    text.right = std::max(text.left, text.right - w - 1);
    CGXControl::Draw(dc, rect, row, col, style, standardStyle);
    if (IsReadOnly()) return;
    RECT button{text.right, rect.top + 1, rect.right - 1, rect.bottom - 1};
    ::DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (style.GetEnabled() ? 0 : DFCS_INACTIVE));
}

bool CGXComboBox::KeepsKey(UINT, WPARAM key) const {
    return (key == VK_RETURN || key == VK_ESCAPE) && m_wnd && ::SendMessageA(m_wnd.get(), CB_GETDROPPEDSTATE, 0, 0);
}
