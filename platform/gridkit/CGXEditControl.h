#pragma once
// A real EDIT window laid over the cell while it is being edited.
#include "gridkit/CGXWindowedControl.h"

#include <string_view>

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
    // Lays the editor over `cell` (client coordinates), its right edge at most `right`.
    void PlaceEditor(RECT cell, LONG right);
    // The text this character, or the clipboard's text, would leave in the editor must
    // pass ValidateString.
    bool AcceptChar(HWND wnd, WPARAM ch) override;
    bool AcceptPaste(HWND wnd) override;

private:
    bool AcceptsReplacement(HWND wnd, std::wstring_view insert);
};
