#pragma once
// A real drop-down COMBOBOX window over the cell while it is being edited.
// The drop-down list holds the cell's choice list ("\n"-separated); a choice
// or typed text is one user change each (CBN_SELCHANGE, CBN_EDITCHANGE).
#include "gridkit/CGXWindowedControl.h"

class CGXComboBox : public CGXWindowedControl {
public:
    CGXComboBox(CGXGridCore* grid, WORD id = GX_IDS_CTRL_COMBOBOX);
    ~CGXComboBox() override;
    const char* GetControlClass() const override { return "CGXComboBox"; }

    void Init(ROWCOL row, ROWCOL col) override;
    void Refresh() override;
    BOOL WantsKey(UINT vk) const override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL HitButton(const RECT& cell, POINT pt, CGXChild** child) const override;
    // Drops the list down where the cell can be edited.
    void OnClickedButton(CGXChild* child) override;
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    // GetWindowHandle: the combo box window (made on first use); CB_* messages go there.
    // The selected part of the edit field's text.
    BOOL GetSelectedText(std::string& text) const;

    // Options.
    BOOL m_bFillWithChoiceList = TRUE;  // the drop-down list follows the cell's choice list
    BOOL m_bDropDownOnClick = FALSE;    // a click anywhere in the current cell drops the list down
    BOOL m_bWantArrowKeys = TRUE;       // Up and Down move in the list while the cell is edited

protected:
    HWND CreateControlWindow() override;
    void PlaceWindow() override;
    // The combo box's edit field.
    HWND TextWindow() const override;
    void OnShowWindow() override { LoadChoiceList(); }
    void OnHideWindow() override;
    // While the list is dropped down, Enter and Escape close it.
    bool KeepsKey(UINT msg, WPARAM key) const override;

private:
    void LoadChoiceList();
    // A read-only or disabled cell: the open window shows its text and changes nothing.
    bool IsLocked() const;
    // Withholds, on a locked cell, the keys and clicks that drop the list down or move its
    // selection; the edit field itself is read-only then.
    static LRESULT CALLBACK LockProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    bool ChangesSelection(UINT msg, WPARAM key) const;

    HWND m_hLockedEdit = nullptr;  // the edit field under LockProc
    std::string m_strLoadedList;
    bool m_bListLoaded = false;
};
