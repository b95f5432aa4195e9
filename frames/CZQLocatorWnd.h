#pragma once
// The value grid of the locator dialog: two rows of three numeric cells, the translation
// X, Y, Z in row 1 and the angles Rx, Ry, Rz in row 2. Changes, ends of edits, clicks and
// spin steps go to the dialog; Tab walks the six cells and then out of the grid.
#include "common/CZQControlGridWnd.h"
#include "vectors/CZQGridBase.h"

class CUiZQLocatorDlg;

class CZQLocatorWnd : public CZQControlGridWnd<CZQGridBase> {
public:
    CZQLocatorWnd() = default;

    // Binds the dialog and runs the kit's own set-up.
    void Initialize(CUiZQLocatorDlg* dialog);

    // A spin step's value in display units; written only over a valid text.
    void SetValue(double value, ROWCOL row, ROWCOL col) override;

    BOOL Undo() override { return FALSE; }
    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;

private:
    CUiZQLocatorDlg* m_pDialog = nullptr;  // not owned
};
