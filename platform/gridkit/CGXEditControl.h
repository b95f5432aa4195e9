#pragma once
// A real EDIT window laid over the cell while it is being edited.
#include "framework/UniqueAny.h"
#include "gridkit/CGXControl.h"

class CGXEditControl : public CGXControl {
public:
    CGXEditControl(CGXGridCore* grid, WORD id = GX_IDS_CTRL_EDIT);
    ~CGXEditControl() override;
    const char* GetControlClass() const override { return "CGXEditControl"; }

    void SetActive(BOOL active) override;
    BOOL GetValue(std::string& value) const override;
    void SetCurrentText(const std::string& text) override;
    void Reset() override;
    void Refresh() override;
    BOOL WantsKey(UINT vk) const override;
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The edit window (created on first use), for EM_SETSEL and EM_SCROLLCARET.
    HWND GetWindowHandle() override;

protected:
    // Window procedure of the edit field: keys go through the grid first.
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    virtual HWND CreateEditWindow();
    void PlaceWindow();
    void SetWindowTextQuiet(const std::string& text);

    WORD m_nId;
    fw::UniqueWindow m_wnd;
    bool m_bSettingText = false;  // our own SetWindowText is not a user change
    bool m_bForwarding = false;
};
