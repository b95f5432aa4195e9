#pragma once
// The grid window of the one-value vector grid: one numeric cell (1, 1) that holds the
// exact value beside the rounded text it shows; its changes, end of edit, focus, clicks,
// arrows and keys go to the owning control.
#include "common/CZQControlGridWnd.h"
#include "vectors/CZQGridBase.h"

class CZQGridVec1D;

class CZQGridWnd1D : public CZQControlGridWnd<CZQGridBase> {
public:
    CZQGridWnd1D() = default;

    // Grid set-up: no lines, no scroll bars, the dialog's font.
    void Initialize(CZQGridVec1D* owner);

    // The value in internal units, as last set or last typed validly.
    double GetExactValue() const { return m_dExactValue; }
    void SetExactValue(double value) { m_dExactValue = value; }

    void SetValue(double value, ROWCOL row, ROWCOL col) override;

    BOOL Undo() override { return FALSE; }
    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
    void OnGridKillFocus(HWND newWnd) override;
    void OnGridSetFocus(HWND oldWnd) override;

private:
    // |display(a) - display(b)| against the cell's epsilon.
    bool DiffersBy(double a, double b, double epsilon) const;

    double m_dExactValue = 0.0;
    bool m_bChanged = false;           // a typed or stepped change taken since the last end of an edit
    CZQGridVec1D* m_pOwner = nullptr;  // not owned
};
