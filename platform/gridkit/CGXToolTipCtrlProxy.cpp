/*
 * Keeps one tooltip control in step with the cell under the mouse. CreateTooltip registers the
 * grid window as a single tool, and OnMouseMove swaps that tool's text when the mouse reaches
 * another cell. The last cell is remembered, so moves within it cost no more than a hit test;
 * Reset forgets it, and the next move onto a cell looks its text up afresh.
 */
#include "gridkit/CGXToolTipCtrlProxy.h"

#include "gridkit/CGXGridCore.h"

#include <commctrl.h>

CGXToolTipCtrlProxy::CGXToolTipCtrlProxy(CGXGridCore* grid, HWND tooltip) : m_pGrid(grid), m_hTip(tooltip) {}

CGXToolTipCtrlProxy::~CGXToolTipCtrlProxy() = default;

HWND CGXToolTipCtrlProxy::CreateTooltipWindow(HWND parent, DWORD style) {
    m_ownedTip.reset(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                       reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                                       nullptr));
    // m_hTip is the handle in use, whoever owns it; m_ownedTip holds just a control created here,
    // so one passed to the constructor is not destroyed with the proxy.
    m_hTip = m_ownedTip.get();
    return m_hTip;
}

TOOLINFOA CGXToolTipCtrlProxy::ToolInfo(const char* text) const {
    TOOLINFOA ti{};
    // This size leaves out the trailing lpReserved field, as older common controls libraries
    // reject the longer structure.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // hwnd and uId together identify the tool, so they must be the same in each message as when it
    // was added.
    ti.hwnd = m_pGrid->GridWnd();
    ti.uId = reinterpret_cast<UINT_PTR>(m_pGrid->GridWnd());
    ti.lpszText = const_cast<char*>(text);
    ti.rect = m_pGrid->GetGridRect();
    return ti;
}

BOOL CGXToolTipCtrlProxy::CreateTooltip() {
    if (m_hTip) return TRUE;
    if (!m_pGrid->GridWnd() || !CreateTooltipWindow(m_pGrid->GridWnd(), TTS_ALWAYSTIP | TTS_NOPREFIX)) return FALSE;
    // The tool starts without a text and the control switched off, until OnMouseMove finds a cell
    // with a tip.
    TOOLINFOA ti = ToolInfo(nullptr);
    ::SendMessageA(m_hTip, TTM_ADDTOOLA, 0, LPARAM(&ti));
    ::SendMessageA(m_hTip, TTM_ACTIVATE, FALSE, 0);
    return TRUE;
}

void CGXToolTipCtrlProxy::RelayEvent(const MSG* msg) {
    if (m_hTip && msg) ::SendMessageA(m_hTip, TTM_RELAYEVENT, 0, LPARAM(msg));
}

BOOL CGXToolTipCtrlProxy::OnMouseMove(UINT, POINT pt) {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    const int hit = m_pGrid->HitTest(pt, &row, &col);
    // Any other kind of hit leaves the remembered cell and its tip as they are.
    if (hit != GX_NOHIT && hit != GX_HEADERHIT && hit != GX_CELLHIT) return FALSE;
    if (row == m_nRowLast && col == m_nColLast) return FALSE;
    m_nRowLast = row;
    m_nColLast = col;
    m_strTipText.clear();
    if (hit != GX_NOHIT) {
        CGXStyle* style = m_pGrid->CreateStyle();
        // Only the tip attribute is wanted, so the flag tells the grid, for this one call, that
        // the cell's value is not needed.
        m_pGrid->m_bNoValueNeeded = true;
        m_pGrid->ComposeStyleRowCol(row, col, style, TRUE);
        m_pGrid->m_bNoValueNeeded = false;
        m_strTipText = style->GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetValue();
        m_pGrid->RecycleStyle(style);
    }
    // The cell and its text are tracked even without a control, so GetTipText still answers.
    if (!m_hTip) return TRUE;
    if (m_strTipText.empty()) {
        ::SendMessageA(m_hTip, TTM_ACTIVATE, FALSE, 0);
    } else {
        TOOLINFOA ti = ToolInfo(m_strTipText.c_str());
        ::SendMessageA(m_hTip, TTM_UPDATETIPTEXTA, 0, LPARAM(&ti));
        ::SendMessageA(m_hTip, TTM_ACTIVATE, TRUE, 0);
    }
    return TRUE;
}

void CGXToolTipCtrlProxy::OnGridRectChanged() {
    if (!m_hTip) return;
    TOOLINFOA ti = ToolInfo(nullptr);
    ::SendMessageA(m_hTip, TTM_NEWTOOLRECTA, 0, LPARAM(&ti));
    Reset();
}

void CGXToolTipCtrlProxy::Reset() {
    m_nRowLast = m_nColLast = GX_INVALID;
    m_strTipText.clear();
}
