/*
 * Keeps three full-precision values in m_exact behind the rounded cell texts and reports edits to
 * the owner control. While text changes, OnModifyCell copies significant valid values into m_exact
 * and sets m_bChanged; when the edit ends, Commit takes the value, hands it to the owner and fires
 * the change event. Without that flag Commit leaves a valid text alone. Initialize must have set
 * the owner before any of this works.
 */
#include "vectors/CZQGridWnd3D.h"

#include <cmath>

#include "common/WindowUtils.h"
#include "vectors/CZQGridVec3D.h"

void CZQGridWnd3D::Initialize(CZQGridVec3D* owner) {
    m_pOwner = owner;
    CGXGridWnd::Initialize();
}

// The difference is taken in display units, the units of the typed text. The owner is not tested
// here, so callers must do it first.
bool CZQGridWnd3D::DiffersBy(double a, double b, ROWCOL col) const {
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    return IsGreaterOrNearlyEqual(std::fabs(u.ToDisplayUnits(a) - u.ToDisplayUnits(b)), u.GetEpsilon(1, col));
}

double CZQGridWnd3D::GetValue(ROWCOL row, ROWCOL col) {
    if (m_pOwner && m_pOwner->IsExactMode() && IsColumn(col))
        return m_pOwner->Utilities().ToDisplayUnits(m_exact[static_cast<int>(col) - 1]);
    return CZQGridBase::GetValue(row, col);
}

void CZQGridWnd3D::SetValue(double value, ROWCOL row, ROWCOL col) {
    if (!m_pOwner) return;
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    if (m_pOwner->IsExactMode() && IsColumn(col)) {
        // Stored before rounding, so m_exact keeps the digits the text drops. With a unit factor
        // of 10, a displayed 2.5 is held as 25.
        m_exact[static_cast<int>(col) - 1] = value * u.GetUnitFactor(1, 1);
        // An arrow step has already updated m_exact here, so OnModifyCell may find no difference
        // afterwards; this flag still lets Commit report the step.
        m_bChanged = true;
    }
    const int digits = u.RoundForCell(value, row, col);
    const std::string text = FormatValue(value, digits);
    WriteUnlocked([&] { SetValueRange(CGXRange(row, col), text, gxOverride, GX_SMART); });
}

void CZQGridWnd3D::Commit(ROWCOL col) {
    if (!m_pOwner || !IsColumn(col)) return;
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    const int index = static_cast<int>(col) - 1;
    long valid = 0;
    u.IsDataValid(&valid, 1, col);
    u.ClearMessage();
    if (!valid) {
        // Whether or not the text was ever valid, the last valid values come back.
        (void)m_pOwner->ShowValues(m_exact);
        return;
    }
    if (!m_bChanged) return;
    double v = 0;
    u.GetValue(&v, 1, col);
    // Cleared before the owner is called, so a handler that leads back into Commit does not report
    // the same change twice.
    m_bChanged = false;
    // In exact mode the text is only a rounding. With factor 1 and epsilon 0.01, an exact 1.23456
    // shown as 1.23 differs by 0.00456 and is kept.
    if (!m_pOwner->IsExactMode() || DiffersBy(m_exact[index], v, col)) m_exact[index] = v;
    // The conversion works on a copy of the whole vector, so m_exact stays in the frame the cells
    // show.
    QFVec3D absolute = m_exact;
    (void)m_pOwner->ToAbsolute(absolute);
    (void)m_pOwner->SetComponent(index, absolute[index]);
    m_pOwner->FireGridChange(col);
}

BOOL CZQGridWnd3D::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    ROWCOL row = 0, col = 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    // Read before the base handles the key, which may move the current cell. Tab leaves the
    // control from column 3, Shift+Tab from column 1.
    const bool lastForTab = GetCurrentCell(row, col) && col == (shift ? 1u : 3u);
    const BOOL consumed = CZQControlGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    if (!m_pOwner) return consumed;
    if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        m_pOwner->HideMessage();
        if (lastForTab) {
            bool inModalFrame = false;
            TabOutOfControl(GridWnd(), &inModalFrame);
        }
    }
    m_pOwner->FireProcessKeys(nMessage, nChar, nRepCnt, nFlags);
    return consumed;
}

void CZQGridWnd3D::OnModifyCell(ROWCOL, ROWCOL col) {
    if (!m_pOwner || !IsColumn(col)) return;
    CZQGridVecUtilities& u = m_pOwner->Utilities();
    long valid = 0;
    u.IsDataValid(&valid, 1, col);
    // An invalid text leaves m_exact at its last valid value, which Commit can then restore, and
    // fires no modify event.
    if (!valid) {
        m_pOwner->ShowMessage();
        return;
    }
    m_pOwner->HideMessage();
    u.ClearMessage();
    double v = 0;
    u.GetValue(&v, 1, col);
    const int index = static_cast<int>(col) - 1;
    if (DiffersBy(m_exact[index], v, col)) {
        m_exact[index] = v;
        m_bChanged = true;
    }
    m_pOwner->FireGridModify(col);
}

BOOL CZQGridWnd3D::OnEndEditing(ROWCOL, ROWCOL col) {
    if (!m_pOwner || !IsColumn(col)) return FALSE;
    Commit(col);
    m_pOwner->HideMessage();
    return TRUE;
}

BOOL CZQGridWnd3D::OnLButtonClickedRowCol(ROWCOL, ROWCOL col, UINT, POINT) {
    if (!m_pOwner) return TRUE;
    if (IsColumn(col)) (void)m_pOwner->setFocus(static_cast<int>(col));
    m_pOwner->FireSetFocus();
    return TRUE;
}

BOOL CZQGridWnd3D::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT, POINT) {
    if (!m_pOwner) return TRUE;
    if (IsColumn(col)) (void)m_pOwner->setFocus(static_cast<int>(col));
    SetCurrentCell(row, col, GX_SCROLLINVIEW | GX_SMART);
    if (CGXControl* editor = GetCurrentCellControl()) {
        editor->SetActive(TRUE);
        if (HWND edit = editor->GetWindowHandle()) {
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
            ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        }
        editor->Refresh();
    }
    m_pOwner->FireSetFocus();
    return TRUE;
}

BOOL CZQGridWnd3D::OnClickedButtonRowCol(ROWCOL, ROWCOL col) {
    if (m_pOwner && IsColumn(col)) m_pOwner->FireGridScroll(col);
    return TRUE;
}

BOOL CZQGridWnd3D::Paste() {
    const BOOL pasted = CZQControlGridWnd::Paste();
    // Lets the next Commit take the pasted text even if OnModifyCell flagged nothing.
    if (pasted) m_bChanged = true;
    return pasted;
}

void CZQGridWnd3D::OnGridKillFocus(HWND newWnd) {
    // Focus moving within the grid, such as into a cell's editor, does not count as leaving the
    // control.
    if (IsInside(newWnd)) return;
    CZQControlGridWnd::OnGridKillFocus(newWnd);
    if (m_pOwner) m_pOwner->OnFocusLeft(newWnd);
}

bool CZQGridWnd3D::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_LBUTTONDOWN && m_pOwner) {
        fw::ModuleState state;
        m_pOwner->OnButtonDown();
    }
    return CZQControlGridWnd::ProcessWindowMessage(msg, wParam, lParam, result);
}
