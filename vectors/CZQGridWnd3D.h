#pragma once
// The grid window of the three-value vector grid: one row of three numeric cells X, Y, Z
// holding the exact values (internal units, as shown: relative to the working frame in
// relative mode) beside the rounded texts. A column is committed when its edit ends and
// all three when the focus leaves the control.
#include <array>

#include "QFVec3D.h"
#include "common/CZQControlGridWnd.h"
#include "vectors/CZQGridBase.h"

class CZQGridVec3D;

class CZQGridWnd3D : public CZQControlGridWnd<CZQGridBase> {
public:
    CZQGridWnd3D() = default;

    // Grid set-up: the owner is not held.
    void Initialize(CZQGridVec3D* owner);

    QFVec3D GetExactValues() const { return m_exact; }
    void SetExactValues(const QFVec3D& values) { m_exact = values; }

    // Commits column 1, 2 or 3: a changed valid text is taken, an invalid one replaced.
    void Commit(ROWCOL col);

    double GetValue(ROWCOL row, ROWCOL col) override;
    void SetValue(double value, ROWCOL row, ROWCOL col) override;

    BOOL Undo() override { return FALSE; }
    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
    BOOL Paste() override;
    void OnGridKillFocus(HWND newWnd) override;
    bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static bool IsColumn(ROWCOL col) { return col >= 1 && col <= 3; }
    // |display(a) - display(b)| reaches the column's epsilon.
    bool DiffersBy(double a, double b, ROWCOL col) const;

    QFVec3D m_exact;
    bool m_bChanged = false;           // a significant typed, stepped or pasted change since the last commit
    CZQGridVec3D* m_pOwner = nullptr;  // not owned
};
