/*
 * Passes what happens in the combo cell on to the owning control, and drops it while no owner is
 * set. Initialize stores the owner before it sets up the base cell, so hooks raised during that
 * set-up already reach it. The mouse overrides first ask the owner whether it is enabled.
 */
#include "frames/CZQFrameComboWnd.h"

#include "frames/CZQFrameCombo.h"
#include "gridkit/CGXComboBox.h"

void CZQFrameComboWnd::Initialize(CZQFrameCombo* owner) {
    m_pOwner = owner;
    CZQComboWnd::Initialize();
    if (CGXComboBox* combo = ComboControl()) combo->m_bFillWithChoiceList = FALSE;
}

void CZQFrameComboWnd::SelectEntry(int index) {
    // CB_SETCURSEL raises no selection notice, so this does not come back through OnSelChange. An
    // index of -1 clears the selection.
    CGXComboBox* combo = ComboControl();
    if (HWND box = combo ? combo->GetWindowHandle() : nullptr) ::SendMessageW(box, CB_SETCURSEL, WPARAM(index), 0);
}

bool CZQFrameComboWnd::Disabled() const {
    // Starts at 1, so a failed query counts as enabled, as a missing owner does.
    long enabled = 1;
    return m_pOwner && SUCCEEDED(m_pOwner->IsWindowEnabled(&enabled)) && enabled == 0;
}

BOOL CZQFrameComboWnd::DoLButtonDown(UINT flags, POINT pt) {
    return Disabled() ? TRUE : CZQComboWnd::DoLButtonDown(flags, pt);
}

BOOL CZQFrameComboWnd::DoLButtonUp(UINT flags, POINT pt) {
    return Disabled() ? TRUE : CZQComboWnd::DoLButtonUp(flags, pt);
}

BOOL CZQFrameComboWnd::DoLButtonDblClk(UINT flags, POINT pt) {
    return Disabled() ? TRUE : CZQComboWnd::DoLButtonDblClk(flags, pt);
}

BOOL CZQFrameComboWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    // A click from outside gave the grid the focus at button-down and the combo box took
    // it from there: that is the focus being inside already.
    if (m_pOwner && !IsInside(::GetFocus())) m_pOwner->OnCellFocus();
    return TRUE;
}

void CZQFrameComboWnd::OnSelChange(int index, const std::string& text) {
    if (m_pOwner) m_pOwner->OnSelChange(index, text);
}

void CZQFrameComboWnd::OnModify() {
    if (m_pOwner) m_pOwner->OnCellModified();
}

void CZQFrameComboWnd::OnEndEdit() {
    if (m_pOwner) m_pOwner->OnCellEndEdit();
}

void CZQFrameComboWnd::OnSetFocus() {
    if (m_pOwner) m_pOwner->OnCellFocus();
}

void CZQFrameComboWnd::OnTabOut() {
    if (m_pOwner) m_pOwner->OnCellTabOut();
}

void CZQFrameComboWnd::OnKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pOwner) m_pOwner->OnCellKeys(nMessage, nChar, nRepCnt, nFlags);
}
