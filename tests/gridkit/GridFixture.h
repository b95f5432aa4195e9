/*
 * Runs a grid inside a live window for each test and turns the kit's callbacks into a log of
 * strings that tests compare. Setting up creates a top-level window, puts a grid of 5 rows and 3
 * columns in it and gives it the focus. The helpers then send mouse and keyboard messages
 * synchronously, so the hooks these trigger are in the log, in the order they ran, before a helper
 * returns. The log grows through a whole test; a test that compares all of it has to clear it just
 * before the action it checks.
 */
#pragma once
// A real grid window under a real top-level window, with a recorder of the
// hooks the kit calls.
#include "gridkit/CGXGridWnd.h"
#include "gridkit/GXKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

// Call("OnMovedCurrentCell", 2, 1) gives "OnMovedCurrentCell(2,1)" without blanks; expected
// strings in the tests must match that to the letter.
inline std::string Call(const char* name, ROWCOL r, ROWCOL c) {
    return std::string(name) + "(" + std::to_string(r) + "," + std::to_string(c) + ")";
}

class RecordingGrid : public CGXGridWnd {
public:
    Calls calls;
    BOOL validateAnswer = TRUE;
    BOOL startAnswer = TRUE;
    std::function<void(ROWCOL, ROWCOL)> onEndEditing;
    std::function<void(WPARAM)> onCommand;

    void OnModifyCell(ROWCOL r, ROWCOL c) override { calls.push_back(Call("OnModifyCell", r, c)); }
    BOOL OnValidateCell(ROWCOL r, ROWCOL c) override {
        // Adds what the grid answers for the cell at this moment, as in "OnValidateCell(1,1)=5";
        // the text in an open editor can differ from it.
        calls.push_back(Call("OnValidateCell", r, c) + "=" + GetValueRowCol(r, c));
        return validateAnswer;
    }
    BOOL OnEndEditing(ROWCOL r, ROWCOL c) override {
        calls.push_back(Call("OnEndEditing", r, c) + "=" + GetValueRowCol(r, c));
        // Runs after the entry is logged, so hooks set off by the callback appear behind it.
        if (onEndEditing) onEndEditing(r, c);
        return TRUE;
    }
    BOOL OnLeftCell(ROWCOL r, ROWCOL c, ROWCOL nr, ROWCOL nc) override {
        calls.push_back(Call("OnLeftCell", r, c) + "->" + std::to_string(nr) + "," + std::to_string(nc));
        return TRUE;
    }
    void OnMovedCurrentCell(ROWCOL r, ROWCOL c) override { calls.push_back(Call("OnMovedCurrentCell", r, c)); }
    BOOL OnStartEditing(ROWCOL r, ROWCOL c) override {
        calls.push_back(Call("OnStartEditing", r, c));
        return startAnswer;
    }
    BOOL OnCancelEditing(ROWCOL r, ROWCOL c) override {
        calls.push_back(Call("OnCancelEditing", r, c));
        return TRUE;
    }
    BOOL OnLButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT f, POINT pt) override {
        calls.push_back(Call("OnLButtonClickedRowCol", r, c));
        // Logged before the base class acts, so that whatever its handling triggers follows this
        // entry.
        return CGXGridWnd::OnLButtonClickedRowCol(r, c, f, pt);
    }
    BOOL OnLButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT f, POINT pt) override {
        calls.push_back(Call("OnLButtonDblClkRowCol", r, c));
        return CGXGridWnd::OnLButtonDblClkRowCol(r, c, f, pt);
    }
    BOOL OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override {
        calls.push_back(Call("OnClickedButtonRowCol", r, c));
        return TRUE;
    }
    CGXRange reportedSelection;  // the range of the last OnChangedSelection
    void OnChangedSelection(const CGXRange* range, BOOL dragging, BOOL) override {
        calls.push_back(dragging ? "OnChangedSelection(drag)" : "OnChangedSelection");
        // A null range is kept as a default CGXRange, so an older range can't be mistaken for the
        // last report.
        reportedSelection = range ? *range : CGXRange();
    }
    int ncPaints = 0;  // WM_NCPAINT: the frame and the scroll bars drawn
    bool ProcessWindowMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override {
        // Counted apart from calls, so that repaints don't disturb comparisons of the log.
        if (msg == WM_NCPAINT) ++ncPaints;
        return CGXGridWnd::ProcessWindowMessage(msg, w, l, result);
    }
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        if (onCommand) onCommand(w);
        return CGXGridWnd::OnCommand(w, l);
    }
};

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GXInit(::GetModuleHandleA(nullptr)));
        m_top = ::CreateWindowExA(0, "STATIC", "grid test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_top);
        RECT r{0, 0, 600, 400};
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, m_top, 201));
        grid.Initialize();
        grid.SetRowCount(5);
        grid.SetColCount(3);
        ::SetFocus(grid.GridWnd());
    }
    // Destroying the parent takes the grid's child window with it; the grid object goes later,
    // with the fixture. GoogleTest calls this even after a failed SetUp, when m_top may still be
    // null.
    void TearDown() override { ::DestroyWindow(m_top); }

    LRESULT Key(UINT vk, UINT msg = WM_KEYDOWN) { return ::SendMessageA(grid.GridWnd(), msg, vk, 1); }
    void Type(const char* text) {
        // The BYTE cast stops sign extension: a char of -23 must arrive as 233, not as a huge
        // WPARAM.
        for (const char* p = text; *p; ++p) ::SendMessageA(grid.GridWnd(), WM_CHAR, WPARAM(BYTE(*p)), 1);
    }
    void Click(ROWCOL r, ROWCOL c, bool dbl = false) {
        RECT rc = grid.CalcRectFromRowColExEx(r, c);
        // Aims four pixels left of the middle, as CellCentre does: a cell from x 100 to 180 is hit
        // at 136.
        LPARAM at = MAKELPARAM((rc.left + rc.right) / 2 - 4, (rc.top + rc.bottom) / 2);
        ::SendMessageA(grid.GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(grid.GridWnd(), WM_LBUTTONUP, 0, at);
        // Windows sends a double click as down, up, double click, up; the first pair has gone out
        // above.
        if (dbl) {
            ::SendMessageA(grid.GridWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            ::SendMessageA(grid.GridWnd(), WM_LBUTTONUP, 0, at);
        }
    }
    LPARAM CellCentre(ROWCOL r, ROWCOL c) {
        const RECT rc = grid.CalcRectFromRowColExEx(r, c);
        return MAKELPARAM((rc.left + rc.right) / 2 - 4, (rc.top + rc.bottom) / 2);
    }
    std::string EditorText() {
        std::string v;
        // Reads the control, not the cell, so text typed but not yet stored shows up here. Without
        // a current cell the answer is empty.
        if (CGXControl* ctl = grid.GetCurrentCellControl()) ctl->GetValue(v);
        return v;
    }
    std::pair<ROWCOL, ROWCOL> Current() {
        ROWCOL r, c;
        grid.GetCurrentCell(r, c);
        return {r, c};
    }
    // Holds Shift for the thread while alive.
    struct ShiftDown {
        // The high bit of a key's state byte means that the key is down.
        ShiftDown() { Set(0x80); }
        ~ShiftDown() { Set(0); }
        static void Set(BYTE v) {
            BYTE keys[256];
            ::GetKeyboardState(keys);
            // Changes one byte of the thread's table and writes all 256 back, so the other keys
            // keep their state.
            keys[VK_SHIFT] = v;
            ::SetKeyboardState(keys);
        }
    };

    HWND m_top = nullptr;
    RecordingGrid grid;
};
