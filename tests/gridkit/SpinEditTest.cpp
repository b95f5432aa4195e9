// The spin edit's arrows, the paste checks and an editor opened on a grid without the focus.
#include "GridFixture.h"

#include "framework/TextConv.h"
#include "gridkit/CGXSpinEdit.h"
#include "support/Clipboard.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

namespace {

// Compares whole strings, so an entry with a suffix such as "=5" or "(drag)" is not counted under
// its bare name.
int Count(const Calls& calls, const std::string& what) { return int(std::count(calls.begin(), calls.end(), what)); }

// Dispatches queued messages for about ms milliseconds, so that timers get their turn; SendMessage
// alone would not deliver them.
void Pump(DWORD ms) {
    const DWORD end = ::GetTickCount() + ms;
    // The signed difference survives a wrap of the tick count: with end at 5 and the clock at
    // 0xFFFFFFF0, 21 ms remain.
    while (int(end - ::GetTickCount()) > 0) {
        MSG m;
        while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
        ::Sleep(5);
    }
}

// An edit control for digits only.
class DigitsEdit : public CGXEditControl {
public:
    using CGXEditControl::CGXEditControl;
    BOOL ValidateString(const std::string& text) override {
        // Empty text passes, as all_of is true for an empty range; a sign, a blank or a decimal
        // point does not.
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
};

}  // namespace

// Puts a spin edit with the value "5" into cell (1,1) and makes that cell current, without opening
// the editor.
class SpinEdit : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_SPINEDIT).SetValue("5"));
        grid.SetCurrentCell(1, 1);
    }
    // The cast holds only as long as cell (1,1) keeps the spin edit set above.
    CGXSpinEdit* Spin() { return static_cast<CGXSpinEdit*>(grid.GetControl(1, 1)); }
    LPARAM ArrowPoint(bool up) {
        const RECT r = grid.CalcRectFromRowColExEx(1, 1);
        // Three pixels in from the right edge, near the top for up and near the bottom for down: a
        // cell from y 20 to 40 gives 23 and 36.
        return MAKELPARAM(r.right - 3, up ? r.top + 3 : r.bottom - 4);
    }
    void PressArrow(bool up) {
        // The pointer where the press is: a held arrow follows the mouse moves the system sends.
        POINT at{GET_X_LPARAM(ArrowPoint(up)), GET_Y_LPARAM(ArrowPoint(up))};
        ::ClientToScreen(grid.GridWnd(), &at);
        ::SetCursorPos(at.x, at.y);
        ::SendMessageA(grid.GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON, ArrowPoint(up));
    }
    void ReleaseArrow(bool up) { ::SendMessageA(grid.GridWnd(), WM_LBUTTONUP, 0, ArrowPoint(up)); }
    void ClickArrow(bool up) {
        PressArrow(up);
        ReleaseArrow(up);
    }
};

// Each case sets up the cell from scratch, clicks one arrow once and reads the editor.
TEST_F(SpinEdit, ArrowsStepByOneWithinTheCellsSpinSettings) {
    struct Case {
        const char* name;
        const char* start;
        // An empty optional leaves the attribute unset, which differs from a bound of 0.
        std::optional<double> min, max, startValue;
        bool wrap;
        bool up;
        const char* after;
    };
    const Case cases[] = {
        {"up", "5", {}, {}, {}, false, true, "6"},
        {"down", "5", {}, {}, {}, false, false, "4"},
        {"fraction", "2.5", {}, {}, {}, false, true, "3.5"},
        {"up at the maximum stays", "10", 0.0, 10.0, {}, false, true, "10"},
        {"up past the maximum clamps", "9.5", 0.0, 10.0, {}, false, true, "10"},
        {"down at the minimum stays", "0", 0.0, 10.0, {}, false, false, "0"},
        {"up at the maximum wraps", "10", 0.0, 10.0, {}, true, true, "0"},
        {"down at the minimum wraps", "0", 0.0, 10.0, {}, true, false, "10"},
        {"empty text takes the start value", "", {}, {}, 7.0, false, true, "7"},
        {"no start value counts from 0", "", {}, {}, {}, false, false, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the editor text of the case before, from which the arrow would otherwise go on
        // counting.
        grid.CancelEditing();
        CGXStyle style;
        style.SetValue(c.start);
        // SetStyleRange merges into the cell's style, so a bound from an earlier case would stay
        // unless it is removed first.
        for (WORD id :
             {GX_IDS_UA_SPINBOUND_MIN, GX_IDS_UA_SPINBOUND_MAX, GX_IDS_UA_SPINSTART, GX_IDS_UA_SPINBOUND_WRAP})
            grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetUserAttribute(id, ""), gxExclude);
        if (c.min) style.SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, *c.min);
        if (c.max) style.SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, *c.max);
        if (c.startValue) style.SetUserAttribute(GX_IDS_UA_SPINSTART, *c.startValue);
        if (c.wrap) style.SetUserAttribute(GX_IDS_UA_SPINBOUND_WRAP, 1);
        grid.SetStyleRange(CGXRange(1, 1), style);
        grid.calls.clear();
        ClickArrow(c.up);
        EXPECT_TRUE(grid.IsActiveCurrentCell());
        // For "9.5" with a maximum of 10, one step would give 10.5 and is held at 10; with wrap
        // set, going up from 10 lands on the minimum, 0.
        EXPECT_EQ(EditorText(), c.after);
        // Expected once even where the text stays the same, as at a bound without wrap.
        EXPECT_EQ(Count(grid.calls, "OnModifyCell(1,1)"), 1);
        EXPECT_EQ(Count(grid.calls, "OnClickedButtonRowCol(1,1)"), 1);
    }
}

TEST_F(SpinEdit, AReadOnlyCellDoesNotStepButTheGridHearsTheClick) {
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetReadOnly(TRUE));
    grid.calls.clear();
    ClickArrow(true);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "5");
    EXPECT_EQ(EditorText(), "5");
    // The full log has one entry, so neither OnStartEditing nor OnModifyCell ran.
    EXPECT_EQ(grid.calls, (Calls{"OnClickedButtonRowCol(1,1)"}));
}

TEST_F(SpinEdit, AClickBesideTheArrowsIsNoButton) {
    const RECT r = grid.CalcRectFromRowColExEx(1, 1);
    // A made-up pointer that is not null and is not dereferenced here; it shows that a miss really
    // writes null into child.
    CGXChild* child = reinterpret_cast<CGXChild*>(1);
    EXPECT_FALSE(Spin()->HitButton(r, POINT{r.left + 3, r.top + 3}, &child));
    EXPECT_EQ(child, nullptr);
    EXPECT_TRUE(Spin()->HitButton(r, POINT{r.right - 3, r.top + 3}, &child));
    EXPECT_EQ(child, Spin()->GetUpArrow());
    EXPECT_TRUE(Spin()->HitButton(r, POINT{r.right - 3, r.bottom - 4}, &child));
    EXPECT_EQ(child, Spin()->GetDownArrow());
}

TEST_F(SpinEdit, AHeldArrowLooksPressedAndRepeatsUntilReleased) {
    // Shortened so that several repeats fit into the 250 ms pumped below.
    Spin()->m_nRepeatDelay = 50;
    Spin()->m_nRepeatInterval = 20;
    grid.calls.clear();
    PressArrow(true);
    EXPECT_TRUE(Spin()->GetUpArrow()->IsPressed());
    EXPECT_FALSE(Spin()->GetDownArrow()->IsPressed());
    // With the mouse captured, the grid hears the release even when the pointer has left its
    // window.
    EXPECT_EQ(::GetCapture(), grid.GridWnd());
    Pump(250);
    EXPECT_TRUE(Spin()->GetUpArrow()->IsPressed());
    ReleaseArrow(true);
    EXPECT_FALSE(Spin()->GetUpArrow()->IsPressed());
    const int steps = Count(grid.calls, "OnClickedButtonRowCol(1,1)");
    // The press itself is the first step. The bound is kept low because timers may fire late.
    EXPECT_GE(steps, 3);
    // Ties the text to the log: each reported click must have stepped exactly once, so 4 clicks
    // end at "9".
    EXPECT_EQ(EditorText(), std::to_string(5 + steps));
    Pump(100);  // released: no further step
    EXPECT_EQ(Count(grid.calls, "OnClickedButtonRowCol(1,1)"), steps);
}

TEST_F(SpinEdit, AHeldArrowPausesWhileTheMouseIsOffIt) {
    Spin()->m_nRepeatDelay = 30;
    Spin()->m_nRepeatInterval = 20;
    grid.calls.clear();
    PressArrow(true);
    const RECT r = grid.CalcRectFromRowColExEx(1, 1);
    // Inside the same cell but left of the arrows. The real pointer is moved there too, or a mouse
    // move from the system could put it back on the arrow.
    POINT off{r.left + 3, r.top + 3};
    ::ClientToScreen(grid.GridWnd(), &off);
    ::SetCursorPos(off.x, off.y);
    ::SendMessageA(grid.GridWnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
    EXPECT_FALSE(Spin()->GetUpArrow()->IsPressed());
    Pump(150);
    // The one click is the press; 150 ms is enough for several repeats if they weren't paused.
    EXPECT_EQ(Count(grid.calls, "OnClickedButtonRowCol(1,1)"), 1);
    ::SendMessageA(grid.GridWnd(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 3, r.top + 3));
}

TEST_F(SpinEdit, TheMouseWheelDoesNotStep) {
    // Opens the editor with "6" in it, so that a step by the wheel would show as another number.
    ClickArrow(true);
    ::SendMessageA(grid.GridWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(EditorText(), "6");
}

TEST_F(SpinEdit, TheOpenEditorLeavesTheArrowsFree) {
    ClickArrow(true);
    HWND edit = Spin()->GetWindowHandle();
    RECT er{};
    ::GetWindowRect(edit, &er);
    ::MapWindowPoints(nullptr, grid.GridWnd(), reinterpret_cast<POINT*>(&er), 2);
    const RECT cell = grid.CalcRectFromRowColExEx(1, 1);
    // The editor must end at least one scroll bar's width before the cell's right edge, where the
    // arrows are.
    EXPECT_LE(er.right, cell.right - ::GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(SpinEdit, UpdateEditStyleFollowsTheCellsNewSettings) {
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, 5.0));
    // Makes the control read the cell's settings again before they are checked; the minimum was
    // not set and must stay empty.
    Spin()->UpdateEditStyle();
    ASSERT_TRUE(Spin()->GetMaximum());
    EXPECT_EQ(*Spin()->GetMaximum(), 5.0);
    EXPECT_FALSE(Spin()->GetMinimum());
    ClickArrow(true);
    // The value 5 equals the new maximum, so the click up changes nothing.
    EXPECT_EQ(EditorText(), "5");
}

// A subclass's own arrows replace the kit's; the spin edit uses the new ones.
TEST_F(SpinEdit, ArrowsOfASubclassReplaceTheKitsOwn) {
    struct MyUp : CGXUpArrowButton {
        using CGXUpArrowButton::CGXUpArrowButton;
        void Draw(HDC dc, BOOL active) override {
            ++draws;
            CGXUpArrowButton::Draw(dc, active);
        }
        int draws = 0;
    };
    auto up = std::make_unique<MyUp>(Spin());
    // Kept because up is empty after the move below; the pointer stays good while the spin edit
    // holds the button.
    MyUp* mine = up.get();
    Spin()->SetArrowButtons(std::move(up), std::make_unique<CGXDownArrowButton>(Spin()));
    EXPECT_EQ(Spin()->GetUpArrow(), mine);
    ::RedrawWindow(grid.GridWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // RDW_UPDATENOW paints before RedrawWindow returns, so the draw has been counted by now.
    EXPECT_GT(mine->draws, 0);
    ClickArrow(true);
    EXPECT_EQ(EditorText(), "6");
}

// Registers the digits-only control under id 7 and gives it to cell (1,1), which holds "12" and is
// current.
class PasteChecks : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid.RegisterControl(7, new DigitsEdit(&grid, 7));
        grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(7).SetValue("12"));
        grid.SetCurrentCell(1, 1);
    }
};

TEST_F(PasteChecks, TheGridsPasteAsksTheControlFirst) {
    // An empty expected text marks a refused paste; it is not the text that the editor must then
    // show.
    for (auto [text, expected] : {std::pair{L"3x", ""}, std::pair{L"34", "34"}}) {
        SCOPED_TRACE(fw::ToNarrow(text));
        grid.CancelEditing();
        zqtest::PutOnClipboard(grid.GridWnd(), text);
        grid.calls.clear();
        Key(22, WM_CHAR);  // Ctrl+V on the inactive cell
        EXPECT_EQ(EditorText() == "34", std::string(expected) == "34");
        EXPECT_EQ(Count(grid.calls, "OnModifyCell(1,1)"), *expected ? 1 : 0);
        // Even an accepted paste stays in the editor: the cell keeps "12" until the edit is
        // stored.
        EXPECT_EQ(grid.GetValueRowCol(1, 1), "12");
    }
}

TEST_F(PasteChecks, APasteIntoTheOpenEditorPassesValidateString) {
    Key(VK_F2);
    HWND edit = grid.GetControl(1, 1)->GetWindowHandle();
    ::SendMessageA(edit, EM_SETSEL, 2, 2);
    zqtest::PutOnClipboard(grid.GridWnd(), L"a1");
    ::SendMessageA(edit, WM_PASTE, 0, 0);
    // The paste is refused as a whole: the digit in "a1" is not picked out.
    EXPECT_EQ(EditorText(), "12");
    zqtest::PutOnClipboard(grid.GridWnd(), L"34");
    ::SendMessageA(edit, WM_PASTE, 0, 0);
    // The caret was put behind "12", so the accepted digits are added at the end.
    EXPECT_EQ(EditorText(), "1234");
}
