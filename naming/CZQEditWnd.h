#pragma once
// The grid window of the name edit: one editable cell (1,1) whose changes, end of edit,
// focus, clicks and keys go to the owning control.
#include "common/CZQControlGridWnd.h"
#include "gridkit/CGXGridWnd.h"

class CZQNameEdit;

class CZQEditWnd : public CZQControlGridWnd<CGXGridWnd> {
public:
    CZQEditWnd() = default;

    // Grid set-up: one row, one column, no lines and no headers; an edit cell (1,1).
    void Initialize(CZQNameEdit* owner);

    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    void OnGridSetFocus(HWND oldWnd) override;

private:
    CZQNameEdit* m_pOwner = nullptr;  // not owned
};
