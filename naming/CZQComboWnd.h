#pragma once
// A grid window that looks like one editable drop-down combo box: one cell (1,1) with the
// kit's combo box control, no lines and no headers. The kit's notifications about that
// cell (an entry chosen, typed text, end of edit, focus, Tab, every key) become six hooks
// that a subclass hands to its owning control.
#include <string>

#include "common/CZQControlGridWnd.h"
#include "gridkit/CGXGridWnd.h"

class CGXComboBox;

class CZQComboWnd : public CZQControlGridWnd<CGXGridWnd> {
public:
    CZQComboWnd() = default;

    // Grid set-up, once the window is attached to its dialog item.
    void Initialize();
    // The live drop-down list of the cell's combo box.
    void AddString(const std::string& text);
    void DeleteString(int index);

    bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Undo() override { return FALSE; }  // the cell has no undo
    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    void OnGridSetFocus(HWND oldWnd) override;

protected:
    // An entry of the drop-down list was chosen (its zero-based index and text).
    virtual void OnSelChange(int index, const std::string& text) = 0;
    // The cell text changed other than as the direct effect of a list choice.
    virtual void OnModify() = 0;
    virtual void OnEndEdit() = 0;
    // The grid received the focus from outside.
    virtual void OnSetFocus() = 0;
    // Tab moved the focus out of the control inside a dialog.
    virtual void OnTabOut() = 0;
    // Every key message, after the kit's processing.
    virtual void OnKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) = 0;

    // The combo box control of cell (1,1); null before Initialize.
    CGXComboBox* ComboControl();

    // An edit change that leaves the whole non-empty value selected is also a modification.
    bool m_bNotifyEditChange = false;

private:
    // Set only while the kit handles a list choice that OnSelChange already reported: the
    // kit's modification for that same change is not a typed one.
    bool m_bSelChangePending = false;
};
