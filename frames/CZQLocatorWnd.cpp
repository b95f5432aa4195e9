/*
 * Connects the value grid to its dialog: edits and clicks are passed on, and spin values are
 * rounded by the dialog's utilities before they are written. Without a dialog the handlers do
 * nothing beyond the kit's own work, so Initialize has to come first.
 */
#include "frames/CZQLocatorWnd.h"

#include "common/WindowUtils.h"
#include "frames/CUiZQLocatorDlg.h"

void CZQLocatorWnd::Initialize(CUiZQLocatorDlg* dialog) {
    m_pDialog = dialog;
    CGXGridWnd::Initialize();
}

void CZQLocatorWnd::SetValue(double value, ROWCOL row, ROWCOL col) {
    if (!m_pDialog) return;
    UINT valid = 0;
    // The cell's present text is checked first, so a spin step does not overwrite an entry that is
    // still invalid.
    m_pDialog->IsDataValid(&valid, row, col);
    if (!valid) return;
    const int digits = m_pDialog->Utilities().RoundForCell(value, row, col);
    const std::string text = FormatValue(value, digits);
    WriteUnlocked([&] { SetValueRange(CGXRange(row, col), text, gxOverride, GX_SMART); });
}

BOOL CZQLocatorWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Where the key started decides: the kit moves nothing at a row's end.
    ROWCOL row = 0, col = 0;
    GetCurrentCell(row, col);
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    // Tab leaves from (2,3) and Shift+Tab from (1,1). At the inner row ends the cell wraps: Tab
    // goes from (1,3) to (2,1), Shift+Tab from (2,1) to (1,3).
    const bool leave = shift ? (row == 1 && col == 1) : (row == 2 && col == 3);
    const bool wrap = shift ? (row == 2 && col == 1) : (row == 1 && col == 3);
    const BOOL consumed = CZQControlGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        if (leave) {
            bool inModalFrame = true;
            TabOutOfControl(GridWnd(), &inModalFrame);
        } else if (wrap) {
            SetCurrentCell(shift ? 1 : 2, shift ? 3 : 1, GX_SCROLLINVIEW | GX_SMART);
        }
    }
    return consumed;
}

void CZQLocatorWnd::OnModifyCell(ROWCOL row, ROWCOL col) {
    if (m_pDialog) m_pDialog->OnGridModifyCell(row, col);
}

BOOL CZQLocatorWnd::OnEndEditing(ROWCOL row, ROWCOL col) {
    if (m_pDialog) m_pDialog->OnGridEndEditing(row, col);
    return TRUE;
}

BOOL CZQLocatorWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    if (m_pDialog) m_pDialog->OnGridClicked();
    return TRUE;
}
