/*
 * Turns a one-cell grid into a combo box and sorts the kit's callbacks into the subclass's hooks.
 * A list choice arrives in OnCommand, which reports it through OnSelChange and then lets the kit
 * process the same command. m_bSelChangePending spans that kit call, so that OnModifyCell can
 * swallow the modification the choice causes. Before Initialize has given the cell its combo box,
 * AddString and DeleteString do nothing.
 */
#include "naming/CZQComboWnd.h"

#include "common/WindowUtils.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "gridkit/CGXComboBox.h"

namespace {
constexpr UINT kModifyMessage = WM_USER + 101;
}  // namespace

void CZQComboWnd::Initialize() {
    CGXGridWnd::Initialize();
    GetParam()->GetProperties()->SetDisplayHorzLines(FALSE);
    GetParam()->GetProperties()->SetDisplayVertLines(FALSE);
    SetRowCount(1);
    SetColCount(1);
    SetColWidth(0, 0, 0);
    SetRowHeight(0, 0, 0);
    SetScrollBarMode(GX_SB_BOTH, 0);  // one cell that fills the window never scrolls
    GetParam()->SetLockReadOnly(FALSE);
    SetStyleRange(CGXRange(1, 1), CGXStyle().SetWrapText(FALSE).SetAllowEnter(FALSE));
    SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_COMBOBOX).SetVerticalAlignment(DT_VCENTER));
    ChangeStandardStyle(CGXStyle().SetFont(CGXFont().SetFaceName("MS Shell Dlg")));
    GetParam()->SetLockReadOnly(TRUE);
    // Up and Down walk the list: a keyboard choice is a real selection change.
    if (CGXComboBox* combo = ComboControl()) combo->m_bWantArrowKeys = TRUE;
}

CGXComboBox* CZQComboWnd::ComboControl() { return GridWnd() ? dynamic_cast<CGXComboBox*>(GetControl(1, 1)) : nullptr; }

void CZQComboWnd::AddString(const std::string& text) {
    CGXComboBox* combo = ComboControl();
    HWND wnd = combo ? combo->GetWindowHandle() : nullptr;
    if (wnd) ::SendMessageW(wnd, CB_ADDSTRING, 0, LPARAM(fw::ToWide(text).c_str()));
}

void CZQComboWnd::DeleteString(int index) {
    CGXComboBox* combo = ComboControl();
    HWND wnd = combo ? combo->GetWindowHandle() : nullptr;
    if (wnd) ::SendMessageW(wnd, CB_DELETESTRING, WPARAM(index), 0);
}

bool CZQComboWnd::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Every hook below runs from here: they load the library's strings and make its windows.
    fw::ModuleState state;
    if (msg == kModifyMessage) {
        OnModifyCell(1, 1);
        result = 0;
        return true;
    }
    return CZQControlGridWnd::ProcessWindowMessage(msg, wParam, lParam, result);
}

BOOL CZQComboWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    CGXControl* current = GetCurrentCellControl();
    HWND combo = current ? current->GetWindowHandle() : nullptr;
    bool reported = false;
    if (combo && HWND(lParam) == combo && ::IsWindow(GridWnd())) {
        switch (HIWORD(wParam)) {
        case CBN_SELCHANGE: {
            const int index = int(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
            // With nothing selected the index is negative; CB_ERR then skips both the text query
            // and the report.
            const LRESULT len = index < 0 ? CB_ERR : ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
            if (len >= 0) {
                // One character more than the length leaves room for the terminating null, which
                // the resize drops again: a text of 3 needs a buffer of 4.
                std::wstring text(size_t(len) + 1, L'\0');
                ::SendMessageW(combo, CB_GETLBTEXT, index, LPARAM(text.data()));
                text.resize(size_t(len));
                OnSelChange(index, fw::ToNarrow(text));
                reported = true;
            }
            break;
        }
        case CBN_EDITCHANGE:
            if (m_bNotifyEditChange && ::IsWindowVisible(GridWnd())) {
                std::string value, selected;
                current->GetValue(value);
                if (auto* box = dynamic_cast<CGXComboBox*>(current)) box->GetSelectedText(selected);
                // Posted, not called: the modification is handled from the message queue, after
                // the combo box has finished this notification.
                if (!value.empty() && value == selected) ::PostMessageA(GridWnd(), kModifyMessage, 0, 0);
            }
            break;
        default: break;
        }
    }
    // A choice whose text could not be read leaves this false, so the kit's modification goes to
    // OnModify instead.
    m_bSelChangePending = reported;
    const BOOL result = CGXGridWnd::OnCommand(wParam, lParam);
    // Cleared even if the kit reported no modification; otherwise the next typed change would be
    // lost.
    m_bSelChangePending = false;
    return result;
}

BOOL CZQComboWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    const BOOL consumed = CGXGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        bool inModalFrame = false;
        if (TabOutOfControl(GridWnd(), &inModalFrame) && inModalFrame) OnTabOut();
    }
    OnKeys(nMessage, nChar, nRepCnt, nFlags);
    return consumed;
}

void CZQComboWnd::OnModifyCell(ROWCOL, ROWCOL) {
    // The first modification uses the flag up; a second one within the same command counts as
    // typed.
    if (m_bSelChangePending) {
        m_bSelChangePending = false;
        return;
    }
    OnModify();
}

BOOL CZQComboWnd::OnEndEditing(ROWCOL, ROWCOL) {
    OnEndEdit();
    return TRUE;
}

BOOL CZQComboWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) { return TRUE; }

void CZQComboWnd::OnGridSetFocus(HWND oldWnd) {
    // The focus coming back from the combo box or its edit field is no new focus.
    if (IsInside(oldWnd)) return;
    OnSetFocus();
}
