#pragma once
// The grid window of the name edit: one editable cell (1,1) whose changes, end of edit,
// focus, clicks and keys go to the owning control.
#include "gridkit/CGXGridWnd.h"

class CZQNameEdit;

class CZQEditWnd : public CGXGridWnd {
public:
    CZQEditWnd() = default;

    // Grid set-up: one row, one column, no lines and no headers; an edit cell (1,1).
    void Initialize(CZQNameEdit* owner);

    bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    UINT GetDlgCode(const MSG* msg) const override;

    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    void OnGridSetFocus(HWND oldWnd) override;

private:
    // The grid itself or a window inside it (the cell's editor).
    bool IsInside(HWND window) const;
    // The test-automation agent's message; the agent service answers nothing yet.
    LRESULT OnAgentServiceMessage(WPARAM, LPARAM) { return 0; }

    CZQNameEdit* m_pOwner = nullptr;  // not owned
};
