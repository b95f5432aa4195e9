#pragma once
// A real drop-down COMBOBOX window over the cell while it is being edited.
// The drop-down list holds the cell's choice list ("\n"-separated); a choice
// or typed text is one user change each (CBN_SELCHANGE, CBN_EDITCHANGE).
#include "framework/UniqueAny.h"
#include "gridkit/CGXControl.h"

class CGXComboBox : public CGXControl {
public:
    CGXComboBox(CGXGridCore* grid, WORD id = GX_IDS_CTRL_COMBOBOX);
    ~CGXComboBox() override;
    const char* GetControlClass() const override { return "CGXComboBox"; }

    void Init(ROWCOL row, ROWCOL col) override;
    void SetActive(BOOL active) override;
    BOOL GetValue(std::string& value) const override;
    void SetCurrentText(const std::string& text) override;
    void Reset() override;
    void Refresh() override;
    BOOL WantsKey(UINT vk) const override;
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL HitButton(const RECT& cell, POINT pt) const override;
    void OnClickedButton() override;
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    // The combo box window (created on first use): CB_* messages go here.
    HWND GetWindowHandle() override;
    // The selected part of the edit field's text.
    BOOL GetSelectedText(std::string& text) const;

    // Options.
    BOOL m_bFillWithChoiceList = TRUE;  // the drop-down list follows the cell's choice list
    BOOL m_bDropDownOnClick = FALSE;    // a click anywhere in the current cell drops the list down
    BOOL m_bWantArrowKeys = TRUE;       // Up and Down move in the list while the cell is edited

private:
    static LRESULT CALLBACK ComboProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void LoadChoiceList();
    void PlaceWindow();
    void SetWindowTextQuiet(const std::string& text);
    HWND EditChild() const;

    WORD m_nId;
    fw::UniqueWindow m_wnd;
    std::string m_strLoadedList;
    bool m_bListLoaded = false;
    bool m_bSettingText = false;
    bool m_bForwarding = false;
};
