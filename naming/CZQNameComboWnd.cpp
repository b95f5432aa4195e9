#include "naming/CZQNameComboWnd.h"

#include "gridkit/CGXComboBox.h"
#include "naming/CZQNameCombo.h"

void CZQNameComboWnd::Initialize(CZQNameCombo* owner) {
    m_pOwner = owner;
    CZQComboWnd::Initialize();
    // The choice list cannot mirror every entry list (an empty entry, one holding "\n").
    if (CGXComboBox* combo = ComboControl()) combo->m_bFillWithChoiceList = FALSE;
}

BOOL CZQNameComboWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    // A click from outside already gave the grid the focus at button-down, and the combo
    // box took it from there: that is the focus being inside, not elsewhere.
    if (m_pOwner && !IsInside(::GetFocus())) m_pOwner->OnGridFocus();
    return TRUE;
}

void CZQNameComboWnd::OnSelChange(int index, const std::string& text) {
    if (m_pOwner) m_pOwner->OnSelChange(index, text);
}

void CZQNameComboWnd::OnModify() {
    if (m_pOwner) m_pOwner->OnModify();
}

void CZQNameComboWnd::OnEndEdit() {
    if (m_pOwner) m_pOwner->OnEndEdit();
}

void CZQNameComboWnd::OnSetFocus() {
    if (m_pOwner) m_pOwner->OnGridFocus();
}

void CZQNameComboWnd::OnTabOut() {
    if (m_pOwner) m_pOwner->restoreSelection();
}

void CZQNameComboWnd::OnKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pOwner) m_pOwner->FireProcessKeys(nMessage, nChar, nRepCnt, nFlags);
}
