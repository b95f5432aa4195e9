#pragma once
// The cell of the frame edit: one editable cell (1,1) whose changes, end of edit, focus,
// clicks, Tab and keys go to the owning control.
#include "common/CZQControlGridWnd.h"
#include "gridkit/CGXGridWnd.h"

class CZQFrameEdit;

class CZQFrameEditWnd : public CZQControlGridWnd<CGXGridWnd> {
public:
    CZQFrameEditWnd() = default;

    void Initialize(CZQFrameEdit* owner);

    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    void OnGridSetFocus(HWND oldWnd) override;

private:
    CZQFrameEdit* m_pOwner = nullptr;  // not owned
};
