/*
 * A one-cell grid that turns typing, spin clicks and focus changes into calls and events on its
 * owning control. It keeps an exact value in internal units beside the rounded text, so that
 * showing or leaving a cell does not cost precision. Each modification validates the text and may
 * update the exact value; the end of editing then commits it through the owner or puts the last
 * good one back. The handlers do nothing for the owner until Initialize has supplied it.
 */
#include "vectors/CZQGridWnd1D.h"

#include <cmath>

#include "common/WindowUtils.h"
#include "vectors/CZQGridVec1D.h"

void CZQGridWnd1D::Initialize(CZQGridVec1D* owner) {
    m_pOwner = owner;
    CGXGridWnd::Initialize();
    GetParam()->GetProperties()->SetDisplayHorzLines(FALSE);
    GetParam()->GetProperties()->SetDisplayVertLines(FALSE);
    SetScrollBarMode(GX_SB_BOTH, 0);  // one cell that fills the window never scrolls
    WriteUnlocked([&] { ChangeStandardStyle(CGXStyle().SetFont(CGXFont().SetFaceName("MS Shell Dlg"))); });
}

// The value is taken in display units and not divided by the unit factor, unlike the utilities'
// SetValue. The exact value is left alone.
void CZQGridWnd1D::SetValue(double value, ROWCOL row, ROWCOL col) {
    if (!m_pOwner) return;
    const int digits = m_pOwner->Utilities().RoundForCell(value, 1, 1);
    const std::string text = FormatValue(value, digits);
    WriteUnlocked([&] { SetValueRange(CGXRange(row, col), text, gxOverride, GX_SMART); });
}

BOOL CZQGridWnd1D::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The base class handles the key first; its answer is returned even when Tab then moves the
    // focus out.
    const BOOL consumed = CZQControlGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    if (!m_pOwner) return consumed;
    if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        bool inModalFrame = false;
        TabOutOfControl(GridWnd(), &inModalFrame);
    }
    m_pOwner->FireProcessKeys(nMessage, nChar, nRepCnt, nFlags);
    return consumed;
}

bool CZQGridWnd1D::DiffersBy(double a, double b, double epsilon) const {
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    // The epsilon is one display digit, so both internal values are converted before they are
    // compared. The owner must be set.
    return IsGreaterOrNearlyEqual(std::fabs(u.ToDisplayUnits(a) - u.ToDisplayUnits(b)), epsilon);
}

void CZQGridWnd1D::OnModifyCell(ROWCOL, ROWCOL) {
    if (!m_pOwner) return;
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    double v = 0;
    u.GetValue(&v, 1, 1);
    long valid = 0;
    u.IsDataValid(&valid, 1, 1);
    if (!valid) {
        m_pOwner->ShowMessage();
        return;
    }
    m_pOwner->HideMessage();
    // An exact 1.23456 shown as 1.23 reads back as 1.23; at factor 1 and two digits the gap is
    // under 0.01, so the exact value survives.
    if (DiffersBy(v, m_dExactValue, u.GetEpsilon(1, 1))) {
        if (!IsNearlyEqual(v, m_dExactValue)) m_dExactValue = v;
        m_bChanged = true;
    }
    m_pOwner->FireGridModify();
}

BOOL CZQGridWnd1D::OnEndEditing(ROWCOL row, ROWCOL col) {
    if (!m_pOwner || (row != 1 && col != 1)) return TRUE;
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    double v = 0;
    u.GetValue(&v, 1, 1);
    long valid = 0;
    u.IsDataValid(&valid, 1, 1);
    // Nothing changed: only a valid text may stay as it stands.
    const double epsilon = u.GetEpsilon(row, col);
    const bool same = std::fabs(u.ToDisplayUnits(v) - u.ToDisplayUnits(m_dExactValue)) <= epsilon;
    // The flag is needed because OnModifyCell has already moved the exact value to what was typed,
    // which makes the comparison alone see no change.
    if (valid && !m_bChanged && same) return TRUE;
    m_bChanged = false;
    if (valid) {
        m_dExactValue = v;
        (void)m_pOwner->setVal(v);
        m_pOwner->FireGridChange();
    } else {
        (void)m_pOwner->setVal(m_dExactValue);
        m_pOwner->FireGridModify();
        m_pOwner->HideMessage();
    }
    return TRUE;
}

BOOL CZQGridWnd1D::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    // A click from outside gave the grid the focus at button-down already.
    if (m_pOwner && !IsInside(::GetFocus())) m_pOwner->OnGridFocus();
    return TRUE;
}

BOOL CZQGridWnd1D::OnClickedButtonRowCol(ROWCOL, ROWCOL) {
    if (m_pOwner) m_pOwner->FireGridScroll();
    return TRUE;
}

void CZQGridWnd1D::OnGridKillFocus(HWND newWnd) {
    // Focus moving to the cell's own editor stays within the control, so neither the base class
    // nor the owner is told.
    if (IsInside(newWnd)) return;
    CZQControlGridWnd::OnGridKillFocus(newWnd);
    if (m_pOwner) m_pOwner->FireKillFocus();
}

void CZQGridWnd1D::OnGridSetFocus(HWND oldWnd) {
    // The focus coming back from the cell's own editor is no new focus.
    if (IsInside(oldWnd)) return;
    if (m_pOwner) m_pOwner->OnGridFocus();
}
