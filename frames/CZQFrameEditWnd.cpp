#include "frames/CZQFrameEditWnd.h"

#include "common/WindowUtils.h"
#include "frames/CZQFrameEdit.h"
#include "naming/NameControlUtils.h"

void CZQFrameEditWnd::Initialize(CZQFrameEdit* owner) {
    m_pOwner = owner;
    InitOneEditCell(*this);
}

BOOL CZQFrameEditWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    const BOOL consumed = CGXGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    if (!m_pOwner) return consumed;
    if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        bool inModalFrame = false;
        if (TabOutOfControl(GridWnd(), &inModalFrame) && inModalFrame) m_pOwner->OnCellTabOut();
    }
    m_pOwner->OnCellKeys(nMessage, nChar, nRepCnt, nFlags);
    return consumed;
}

void CZQFrameEditWnd::OnModifyCell(ROWCOL, ROWCOL) {
    if (m_pOwner) m_pOwner->OnCellModified();
}

BOOL CZQFrameEditWnd::OnEndEditing(ROWCOL, ROWCOL) {
    if (m_pOwner) m_pOwner->OnCellEndEdit();
    return TRUE;
}

BOOL CZQFrameEditWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    // A click from outside gave the grid the focus at button-down and its editor took it
    // from there: that is the focus being inside already.
    if (m_pOwner && !IsInside(::GetFocus())) m_pOwner->OnCellFocus();
    return TRUE;
}

void CZQFrameEditWnd::OnGridSetFocus(HWND oldWnd) {
    // The focus coming back from the cell's own editor is no new focus.
    if (oldWnd == GridWnd() || IsParentWindow(oldWnd, GridWnd())) return;
    if (m_pOwner) m_pOwner->OnCellFocus();
}
