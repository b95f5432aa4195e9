#pragma once
// The multi-list's cell tips: the tool is the grid window as a dialog item of the control,
// which owns the tooltip control; the tip shows the text of the cell under the mouse.
#include "gridkit/CGXToolTipCtrlProxy.h"

class CZQGXToolTipCtrlProxy : public CGXToolTipCtrlProxy {
public:
    // `owner`: the control's window; `itemId`: the grid's item in it.
    CZQGXToolTipCtrlProxy(CGXGridCore* grid, HWND owner, UINT itemId);

    // The tooltip control, a child of the owner, with the tool added and inactive.
    BOOL CreateTooltip() override;

protected:
    TOOLINFOA ToolInfo(const char* text) const override;

private:
    HWND m_hOwner;
    UINT m_nItemId;
};
