#pragma once
// A cell control that edits in a real window of its own laid over the cell
// (edit field, combo box, spin edit). The window is made on first use; keys
// typed into it go through the grid's ProcessKeys first, and keys the grid
// leaves to the open editor are forwarded to it; the live value is the
// window's text; the control's own text changes are no user changes.
//
// The windows are Unicode windows whose text reads and writes in the ANSI code
// page: an input method hands each double-byte character to the editor as one
// Unicode WM_CHAR or WM_IME_CHAR, and an ANSI window would take it as two single
// bytes, which Wine's ANSI EDIT turns into two '?'.
#include "framework/UniqueAny.h"
#include "gridkit/CGXControl.h"

#include <optional>

class CGXWindowedControl : public CGXControl {
public:
    CGXWindowedControl(CGXGridCore* grid, WORD id);
    ~CGXWindowedControl() override;

    void SetActive(BOOL active) override;
    BOOL GetValue(std::string& value) const override;
    void SetCurrentText(const std::string& text) override;
    void Reset() override;
    void Refresh() override;
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The control's window (made on first use).
    HWND GetWindowHandle() override;

protected:
    // Makes the window: a child of the grid window with the control's id
    // (ChildWindowStyle), hidden.
    virtual HWND CreateControlWindow() = 0;
    // Lays the open window over the cell.
    virtual void PlaceWindow() = 0;
    // The window that takes the focus and forwarded keys (a combo box's edit field).
    virtual HWND TextWindow() const { return m_wnd.get(); }
    // Called before the window shows and before it hides.
    virtual void OnShowWindow() {}
    virtual void OnHideWindow() {}
    // Whether a key message for the editor skips the grid's key processing.
    virtual bool KeepsKey(UINT, WPARAM) const { return false; }
    // A character on its way into the editor; false refuses it.
    virtual bool AcceptChar(HWND, WPARAM) { return true; }
    // The clipboard's text on its way into the editor (WM_PASTE); false refuses it.
    virtual bool AcceptPaste(HWND) { return true; }

    // CreateWindowExW for the control's window, of `className`, a child of the grid window.
    HWND CreateChildWindow(const wchar_t* className, DWORD style) const;
    // Routes a further window of the control (a combo box's edit field) through the control.
    void SubclassChild(HWND child);
    void SetWindowTextQuiet(const std::string& text);
    // Window settings, each sent only when it changes: under Wine every one costs the
    // editor a repaint, and each style write that meets the open editor refreshes it.
    static void SetEditorFont(HWND wnd, HFONT font);
    static void SetEditorReadOnly(HWND edit, bool readOnly);
    // Lays the control's window at `rect` (grid client coordinates), on top of its siblings.
    void SetEditorRect(const RECT& rect);
    // A window's text, in the ANSI code page and as it stands.
    static std::string WindowText(HWND wnd);
    static std::wstring WideWindowText(HWND wnd);

    WORD m_nId;
    fw::UniqueWindow m_wnd;
    bool m_bSettingText = false;  // our own SetWindowText is not a user change

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    HWND m_hSubclassedChild = nullptr;
    std::optional<RECT> m_placed;  // where SetEditorRect last laid the window
    bool m_bForwarding = false;    // keys KeyPressed hands on have been through ProcessKeys
    bool m_bGivingFocus = false;   // the focus the control gives its window is no focus from outside
};
