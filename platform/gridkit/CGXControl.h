#pragma once
// A cell control draws one kind of cell and edits it. One object serves all
// cells of its kind in a grid; Init moves it to the cell being edited.
#include "gridkit/CGXStyle.h"

#include <string>

class CGXChild;
class CGXGridCore;

class CGXControl {
public:
    explicit CGXControl(CGXGridCore* grid) : m_pGrid(grid) {}
    virtual ~CGXControl() = default;
    CGXControl(const CGXControl&) = delete;
    CGXControl& operator=(const CGXControl&) = delete;

    CGXGridCore* Grid() const { return m_pGrid; }
    // The name of the control's class as the test-automation agent reports it; each kit
    // control class names itself, a derived class inherits its base's name unless it names
    // itself too. Null: the control has no class name (the abstract base).
    virtual const char* GetControlClass() const { return nullptr; }

    // Binds the control to a cell (the current cell); does not open an editor.
    virtual void Init(ROWCOL row, ROWCOL col);
    // The cell moved (rows or columns inserted or removed before it): the control
    // follows; an open editor keeps its text and modified state.
    virtual void FollowCell(ROWCOL row, ROWCOL col);
    ROWCOL GetRow() const { return m_nRow; }
    ROWCOL GetCol() const { return m_nCol; }

    // Editing: begin (OnStartEditing may refuse), live value, end (OnValidate, Store) or Reset.
    virtual BOOL CanEdit() const { return TRUE; }
    virtual BOOL OnStartEditing();
    virtual void SetActive(BOOL active) { m_bActive = active != FALSE; }
    virtual BOOL IsActive() const { return m_bActive; }
    // The live value while active, the stored one otherwise.
    virtual BOOL GetValue(std::string& value) const;
    virtual BOOL GetCurrentText(std::string& text) { return GetValue(text); }
    virtual void SetCurrentText(const std::string& text);
    virtual BOOL OnValidate() { return TRUE; }
    // Whether a text typed or set may stand in the editor.
    virtual BOOL ValidateString(const std::string&) { return TRUE; }
    virtual BOOL Store();
    // Reloads the live value from the cell and clears the modified flag.
    virtual void Reset();
    // Brings the control in step with its cell's style (position, list, look).
    virtual void Refresh();
    virtual BOOL IsReadOnly() const;
    virtual void SetModify(BOOL modified) { m_bModify = modified != FALSE; }
    virtual BOOL GetModify() const { return m_bModify; }
    // Tells the grid that the user changed the value.
    virtual void OnModifyCell();

    // The text the cell shows: the value formatted by the drawing-and-formatting object.
    virtual BOOL GetControlText(std::string& text, ROWCOL row, ROWCOL col, const char* value, const CGXStyle& style);
    virtual void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                      const CGXStyle* standardStyle);

    // The control's window (edit field, combo box) or null.
    virtual HWND GetWindowHandle() { return nullptr; }
    // Whether an open editor takes this virtual key itself.
    virtual BOOL WantsKey(UINT) const { return FALSE; }
    // Hands a key message to the open editor's own window procedure.
    virtual BOOL KeyPressed(UINT, UINT, UINT, UINT) { return FALSE; }
    // Notifications from the control's windows (WM_COMMAND of the grid).
    virtual BOOL OnCommand(WPARAM, LPARAM) { return FALSE; }
    // A click (button released over the cell it was pressed on).
    virtual BOOL LButtonUp(UINT, POINT) { return FALSE; }
    // Whether `pt` hits one of the cell's buttons (`rect` is the cell); `child` gets the
    // part hit when the control has parts of its own (a spin edit's arrows), else null.
    virtual BOOL HitButton(const RECT&, POINT, CGXChild** child) const;
    // The mouse went down on a button: by default one press.
    virtual void OnPressButton(CGXChild* child) { OnClickedButton(child); }
    // One press of a button: the kit version tells the grid (OnClickedButtonRowCol).
    virtual void OnClickedButton(CGXChild* child);
    // A child held down since OnPressButton: the mouse moves (client point), or goes up.
    virtual void OnButtonMouseMove(POINT) {}
    virtual void OnReleaseButton() {}
    // Asked before a text goes into the cell from outside the editor (a paste); the
    // kit version asks ValidateString.
    virtual BOOL SetControlText(ROWCOL row, ROWCOL col, const std::string& text, UINT flags, const CGXStyle* oldStyle);
    // The space key on an inactive cell.
    virtual BOOL OnSpace() { return FALSE; }

protected:
    void DrawBackground(HDC dc, const RECT& rect, const CGXStyle& style);
    void DrawText(HDC dc, const RECT& rect, const std::string& text, const CGXStyle& style);

    CGXGridCore* m_pGrid;
    ROWCOL m_nRow = GX_INVALID;
    ROWCOL m_nCol = GX_INVALID;
    bool m_bActive = false;
    bool m_bModify = false;
    std::string m_strValue;  // live value of windowless controls
};
