// The spin control: typing under each separator, steps within bounds, refused pastes.
#include "NumberGridFixture.h"

#include <windowsx.h>

#include "support/Clipboard.h"
#include "vectors/CZQSpinControl.h"

namespace vectors {
namespace {

// Works the spin control inside a real grid with mouse messages, keystrokes and the clipboard, and
// reads the result as editor text, plain number or recorded callbacks. A separator must be set
// before MakeGrid, because the grid reads it once, and a cell is made current before its editor is
// used. Spin() returns the one control object registered for these cells, so what a test sets on
// it is shared between them. Bounds writes through WriteUnlocked because MakeGrid leaves the
// read-only lock on.
class SpinControl : public NumberGridTest {
protected:
    CZQSpinControl* Spin() { return static_cast<CZQSpinControl*>(grid->GetRegisteredControl(kZQSpinControlId)); }
    void ClickArrow(bool up, ROWCOL row = 1, ROWCOL col = 1) {
        const RECT r = grid->CalcRectFromRowColExEx(row, col);
        // Three pixels in from the right edge and close to the top or bottom hits the upper or
        // lower arrow half.
        const LPARAM at = MAKELPARAM(r.right - 3, up ? r.top + 3 : r.bottom - 4);
        // The real cursor is moved to the same point, so code that asks for its position agrees
        // with the coordinates in the messages.
        POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        ::ClientToScreen(grid->GridWnd(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageA(grid->GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(grid->GridWnd(), WM_LBUTTONUP, 0, at);
    }
    // A bound that is not given is not written, so the cell has no such attribute; an earlier
    // bound is not removed by leaving it out.
    void Bounds(std::optional<double> min, std::optional<double> max, bool wrap = false) {
        grid->WriteUnlocked([&] {
            CGXStyle style;
            if (min) style.SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, *min);
            if (max) style.SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, *max);
            if (wrap) style.SetUserAttribute(GX_IDS_UA_SPINBOUND_WRAP, 1);
            grid->SetStyleRange(CGXRange(1, 1), style);
        });
    }
};

TEST_F(SpinControl, TypingTakesTheUsersSeparatorOnlyAndReadersGetPlainNumbers) {
    struct Case {
        const char* separator;
        const char* typed;
        const char* shown;  // what the editor keeps, keystroke by keystroke
    };
    // A foreign separator is dropped and its digits close up, so 1.5 under a comma becomes 15. A
    // second separator is dropped too. A separator may have two characters, and -,5 is kept
    // although no digit precedes the comma.
    const Case cases[] = {
        {",", "1,5", "1,5"},    {",", "1.5", "15"},  {".", "1.5", "1.5"},  {".", "1,5", "15"},
        {",,", "1,,5", "1,,5"}, {",", "-,5", "-,5"}, {",", "1,5,", "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.separator) + " " + c.typed);
        // The C library gets a comma even where the user's separator is a dot. A plain strtod
        // would then stop at the dot and read 1.5 as 1, so conversions must not depend on that
        // locale.
        SeparatorScope scope(c.separator, "German_Germany.1252");
        MakeGrid();
        ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(2));
        grid->SetCurrentCell(1, 1);
        Type(c.typed);
        EXPECT_EQ(EditorText(), c.shown);
        std::string plain;
        // Readers of the control get the number with a plain dot, so 1,5 in the editor comes back
        // as 1.5.
        Spin()->GetCurrentText(plain);
        std::string expected = c.shown;
        grid->CleanNumberText(expected);
        EXPECT_EQ(plain, expected);
        double v = 0;
        utilities->GetValue(&v, 1, 1);
        EXPECT_DOUBLE_EQ(v, CZQGridBase::ToNumber(expected));
        // MakeGrid replaces the utilities before the grid, and the grid keeps a raw pointer to
        // them, so the old grid has to go first.
        grid.reset();
    }
}

TEST_F(SpinControl, ArrowsStepByTheCellsStepWithinItsBounds) {
    struct Case {
        const char* name;
        double step, start;
        std::optional<double> min, max;
        bool wrap, up;
        int clicks;
        const char* shown;
    };
    // 9.9 + 0.25 = 10.15 is cut to 10, and a second click stays there. With wrap, 10 + 1 passes
    // the maximum and lands on the minimum. Without bounds, two steps of 2.5 take 1e8 to
    // 100000005.
    const Case cases[] = {
        {"clamped at the maximum", 0.25, 9.9, 0.0, 10.0, false, true, 1, "10.00"},
        {"stays at the maximum", 0.25, 9.9, 0.0, 10.0, false, true, 2, "10.00"},
        {"wraps to the minimum", 1, 10, 0.0, 10.0, true, true, 1, "0.00"},
        {"stays at the minimum", 1, 0, 0.0, 10.0, false, false, 1, "0.00"},
        {"no bounds", 2.5, 1e8, std::nullopt, std::nullopt, false, true, 2, "100000005.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeGrid();
        ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(2));
        utilities->SetValue(c.start, 1, 1);
        utilities->SetStepSize(c.step, 1, 1);
        Bounds(c.min, c.max, c.wrap);
        grid->SetCurrentCell(1, 1);
        for (int i = 0; i < c.clicks; ++i) ClickArrow(c.up);
        EXPECT_EQ(EditorText(), c.shown);
        // Both callbacks come once per click, even for a click that leaves the value at its bound.
        // The count also shows that the setup writes above do not report a modify.
        EXPECT_EQ(std::count(grid->calls.begin(), grid->calls.end(), "OnModifyCell"), c.clicks);
        EXPECT_EQ(std::count(grid->calls.begin(), grid->calls.end(), "OnClickedButtonRowCol"), c.clicks);
        grid.reset();
    }
}

TEST_F(SpinControl, ARefusedPasteLeavesTheCellAlone) {
    SeparatorScope scope(",");
    MakeGrid();
    utilities->SetValue(3, 1, 1);
    grid->SetCurrentCell(1, 1);
    // Under a comma, 1.5 is no number, and 1,5,5 has one separator too many.
    for (const wchar_t* refused : {L"abc", L"1.5", L"1,5,5"}) {
        zqtest::PutOnClipboard(grid->GridWnd(), refused);
        ::SendMessageA(grid->GridWnd(), WM_CHAR, 22, 1);  // Ctrl+V on the inactive cell
        // A refused paste must not even open the editor, or the cell would be left in an edit the
        // user did not start.
        EXPECT_FALSE(grid->IsActiveCurrentCell());
        EXPECT_EQ(grid->GetValueRowCol(1, 1), "3");
    }
    zqtest::PutOnClipboard(grid->GridWnd(), L"1,5");
    ::SendMessageA(grid->GridWnd(), WM_CHAR, 22, 1);
    EXPECT_EQ(EditorText(), "1,5");
    // Into the open editor: the text the paste would leave must be a number.
    HWND edit = Spin()->GetWindowHandle();
    ::SendMessageA(edit, EM_SETSEL, 3, 3);
    // The caret stands at the end of 1,5. Pasting ,2 would leave 1,5,2, which is refused, while 25
    // leaves 1,525, which is a number.
    zqtest::PutOnClipboard(grid->GridWnd(), L",2");
    ::SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(EditorText(), "1,5");
    zqtest::PutOnClipboard(grid->GridWnd(), L"25");
    ::SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(EditorText(), "1,525");
}

TEST_F(SpinControl, AnEmptyEditorIsValidAndABadTextIsReloaded) {
    MakeGrid();
    utilities->SetValue(4, 1, 1);
    grid->SetCurrentCell(1, 1);
    ::SendMessageA(grid->GridWnd(), WM_KEYDOWN, VK_F2, 1);
    ::SetWindowTextA(Spin()->GetWindowHandle(), "");
    // OnValidate accepts an empty editor but ValidateString refuses the empty text, so the one
    // cannot stand in for the other.
    EXPECT_TRUE(Spin()->OnValidate());
    EXPECT_FALSE(Spin()->ValidateString(""));
    ::SetWindowTextA(Spin()->GetWindowHandle(), "4x");
    // The text was set directly and so got past the keystroke filter; validation refuses it and
    // loads the stored 4 again.
    EXPECT_FALSE(Spin()->OnValidate());
    EXPECT_EQ(EditorText(), "4");
}

TEST_F(SpinControl, EditingDropsAShownPrefix) {
    MakeGrid();
    // A prefix that starts with a letter is dropped together with the blanks after it, whereas
    // blanks alone in front of the number are kept.
    for (auto [stored, edited] : {std::pair{"X  12", "12"}, std::pair{"  12", "  12"}}) {
        SCOPED_TRACE(stored);
        // Ends the edit of the previous round, so the editor opens afresh from the text stored
        // next.
        grid->CancelEditing();
        Store(stored);
        grid->SetCurrentCell(1, 1);
        ::SendMessageA(grid->GridWnd(), WM_KEYDOWN, VK_F2, 1);
        EXPECT_EQ(EditorText(), edited);
    }
}

TEST_F(SpinControl, OnlyTheCurrentCellsArrowsLookPressed) {
    MakeGrid();
    grid->SetCurrentCell(1, 1);
    // The arrow object serves every cell the control draws, so its pressed state must be applied
    // only when the current cell is drawn.
    Spin()->GetUpArrow()->SetPressed(true);
    // Draw (2, 2) into a memory DC and look at the arrow's shadow: an unpressed arrow
    // has its dark edge at the bottom right.
    HDC screen = ::GetDC(grid->GridWnd());
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 60);
    // Kept so that it can be selected back before the bitmap is deleted; a bitmap still selected
    // into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    auto corner = [&](ROWCOL row, ROWCOL col) {
        const RECT rect{0, 0, 120, 30};
        grid->GetRegisteredControl(kZQSpinControlId)
            ->Draw(dc, rect, row, col, grid->LookupStyleRowCol(row, col), &grid->GetStandardStyle());
        // Asked after Draw, so that it is the arrow's place within the rectangle just drawn.
        const RECT arrow = Spin()->GetUpArrow()->GetRect();
        return ::GetPixel(dc, arrow.right - 1, arrow.bottom - 1);
    };
    // Both cells are drawn while the arrow is pressed; the unpressed picture of (1, 1) taken
    // afterwards is the reference for both.
    const COLORREF current = corner(1, 1), other = corner(2, 2);
    Spin()->GetUpArrow()->SetPressed(false);
    const COLORREF unpressed = corner(1, 1);
    EXPECT_NE(current, unpressed);
    EXPECT_EQ(other, unpressed);
    EXPECT_TRUE(Spin()->GetUpArrow()->IsPressed() == false);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(grid->GridWnd(), screen);
}

}  // namespace
}  // namespace vectors
