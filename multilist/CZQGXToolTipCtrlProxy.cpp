/*
 * Ties the grid's tooltip to a dialog item of the owner window and creates the tooltip control on
 * first use.
 */
#include "multilist/CZQGXToolTipCtrlProxy.h"

#include "gridkit/CGXGridCore.h"

CZQGXToolTipCtrlProxy::CZQGXToolTipCtrlProxy(CGXGridCore* grid, HWND owner, UINT itemId)
    : CGXToolTipCtrlProxy(grid, nullptr), m_hOwner(owner), m_nItemId(itemId) {}

TOOLINFOA CZQGXToolTipCtrlProxy::ToolInfo(const char* text) const {
    TOOLINFOA ti = CGXToolTipCtrlProxy::ToolInfo(text);
    ti.hwnd = m_hOwner;
    // The item's window handle, not its number, identifies the tool, so the item has to exist by
    // now.
    ti.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(m_hOwner, int(m_nItemId)));
    ti.hinst = nullptr;
    return ti;
}

BOOL CZQGXToolTipCtrlProxy::CreateTooltip() {
    // A later call adds no second tool.
    if (m_hTip) return TRUE;
    if (!m_hOwner || !CreateTooltipWindow(m_hOwner, TTS_ALWAYSTIP | TTS_NOPREFIX)) return FALSE;
    TOOLINFOA ti = ToolInfo(nullptr);
    ::SendMessageA(m_hTip, TTM_ADDTOOLA, 0, LPARAM(&ti));
    ::SendMessageA(m_hTip, TTM_ACTIVATE, FALSE, 0);
    return TRUE;
}
