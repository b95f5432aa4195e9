#pragma once
// A real EDIT window laid over the cell while it is being edited.
#include "gridkit/CGXWindowedControl.h"

class CGXEditControl : public CGXWindowedControl {
public:
    CGXEditControl(CGXGridCore* grid, WORD id = GX_IDS_CTRL_EDIT);
    const char* GetControlClass() const override { return "CGXEditControl"; }

    void Reset() override;
    BOOL WantsKey(UINT vk) const override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    HWND CreateControlWindow() override;
    void PlaceWindow() override;
    // The text this character would leave in the editor must pass ValidateString.
    bool AcceptChar(HWND wnd, WPARAM ch) override;
};
