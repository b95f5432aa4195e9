#pragma once
// Shows a cell's tool tip (user attribute GX_IDS_UA_TOOLTIPTEXT) in a Windows
// tooltip control while the mouse is over the cell. The grid owns its proxy
// and calls the hooks; derived proxies may own the tool differently.
#include "framework/UniqueAny.h"
#include "gridkit/GXTypes.h"

#include <commctrl.h>

#include <string>

class CGXGridCore;

class CGXToolTipCtrlProxy {
public:
    // `tooltip`: an existing tooltip control to use (not owned), or null.
    CGXToolTipCtrlProxy(CGXGridCore* grid, HWND tooltip = nullptr);
    virtual ~CGXToolTipCtrlProxy();
    CGXToolTipCtrlProxy(const CGXToolTipCtrlProxy&) = delete;
    CGXToolTipCtrlProxy& operator=(const CGXToolTipCtrlProxy&) = delete;

    // Forwards a mouse message to the tooltip control.
    virtual void RelayEvent(const MSG* msg);
    // The mouse moved; TRUE when the tip was brought in step with a new cell.
    virtual BOOL OnMouseMove(UINT flags, POINT pt);
    // The grid's client rectangle changed.
    virtual void OnGridRectChanged();
    // Forgets the cell recorded last.
    virtual void Reset();
    // Creates the tooltip control and its tool; TRUE when it exists.
    virtual BOOL CreateTooltip();

    HWND GetTooltipWnd() const { return m_hTip; }
    const std::string& GetTipText() const { return m_strTipText; }

protected:
    // The tool every tooltip message names: by default the grid window, owned by itself.
    virtual TOOLINFOA ToolInfo(const char* text) const;
    HWND CreateTooltipWindow(HWND parent, DWORD style);

    CGXGridCore* m_pGrid;
    ROWCOL m_nRowLast = GX_INVALID, m_nColLast = GX_INVALID;
    std::string m_strTipText;
    HWND m_hTip = nullptr;
    fw::UniqueWindow m_ownedTip;
};
