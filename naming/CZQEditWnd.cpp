#include "naming/CZQEditWnd.h"

#include "common/WindowUtils.h"
#include "naming/CZQNameEdit.h"
#include "naming/NameControlUtils.h"

void CZQEditWnd::Initialize(CZQNameEdit* owner) {
    m_pOwner = owner;
    InitOneEditCell(*this);
}

BOOL CZQEditWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    const BOOL consumed = CGXGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    if (!m_pOwner) return consumed;
    if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        bool inModalFrame = false;
        if (TabOutOfControl(GridWnd(), &inModalFrame) && inModalFrame) m_pOwner->restoreSelection();
    } else if (nMessage == WM_KEYDOWN && nChar == VK_ESCAPE) {
        m_pOwner->OnModify();
        ::SetFocus(m_pOwner->WindowHandle());
    }
    m_pOwner->FireProcessKeys(nMessage, nChar, nRepCnt, nFlags);
    return consumed;
}

void CZQEditWnd::OnModifyCell(ROWCOL, ROWCOL) {
    if (m_pOwner) m_pOwner->OnModify();
}

BOOL CZQEditWnd::OnEndEditing(ROWCOL, ROWCOL) {
    if (m_pOwner) m_pOwner->OnEndEdit();
    return TRUE;
}

BOOL CZQEditWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    // A click from outside already gave the grid the focus at button-down, and the cell's
    // editor took it from there: that is the focus being inside, not elsewhere.
    if (m_pOwner && !IsInside(::GetFocus())) m_pOwner->OnGridFocus();
    return TRUE;
}

void CZQEditWnd::OnGridSetFocus(HWND oldWnd) {
    // The focus coming back from the cell's own editor is no new focus.
    if (IsInside(oldWnd)) return;
    if (m_pOwner) m_pOwner->OnGridFocus();
}
