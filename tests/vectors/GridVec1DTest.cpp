// The one-value vector grid hosted in AtlAxWin on the weld cell: typing, arrows, units,
// the end of an edit, enabling, Tab, separators, and calls without a window.
#include "GridVec1DSupport.h"

namespace gridvec1d {
namespace {

// Drives the control through its COM interface and real window messages, then compares the text in
// the editor, the value the interface returns and the order of the recorded events. The tests that
// call LengthCell rely on it leaving 25.00 in a range of 20 to 30. FocusGrid opens the editor and
// Leave ends the edit, so what happens between them is one edit. Events() is a running log, so
// tests clear it just before the step they measure. Tests that need another host window call
// Remove before they Place the new one.
const std::string kRange2030 = fw::ToNarrow(L"值超出范围（20.00 到 30.00）。");
const std::string kInvalidNumber = fw::ToNarrow(L"数字无效");

TEST_F(GridVec1DTest, EachKeystrokeIsValidatedAndAnOutOfRangeTextShowsTheRange) {
    LengthCell();
    FocusGrid();
    Events().clear();
    Type("12");
    EXPECT_EQ(Shown(), "12");
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LastErrorText(), kRange2030);
    EXPECT_EQ(Events(), Seq{});  // no modify event for an invalid text
    // Text and value part here: the editor holds 12, but the value stays at the last accepted
    // number.
    EXPECT_DOUBLE_EQ(Value(), 25.0);
    // Starts at -1, so a 0 afterwards proves that the call wrote the answer.
    long valid = -1;
    EXPECT_EQ(vec->IsDataValid(&valid), S_OK);
    EXPECT_EQ(valid, 0);
    // Letters never reach the cell.
    Type("x");
    EXPECT_EQ(Shown(), "12");
    Leave();
    // Leaving puts the old text back, and that rewrite is what OnGridModify reports. OnGridChange
    // is missing because the value is 25 both before and after the edit.
    EXPECT_EQ(Events(), (Seq{"KillFocus", "OnGridModify"}));
    EXPECT_FALSE(ErrorShown());
    EXPECT_DOUBLE_EQ(Value(), 25.0);
    FocusGrid();
    EXPECT_EQ(Shown(), "25.00");
}

TEST_F(GridVec1DTest, AValidTypedValueIsTakenAndTheEndOfTheEditReportsTheChange) {
    LengthCell();
    FocusGrid();
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    Events().clear();
    // The whole text is selected, so the first key replaces it. The editor then holds 2, 27, 27.
    // and 27.5 in turn.
    Type("27.5");
    // "2" lies below the range: only the three texts from "27" on are taken.
    EXPECT_EQ(Events(), (Seq{"OnGridModify", "OnGridModify", "OnGridModify"}));
    EXPECT_DOUBLE_EQ(Value(), 27.5);
    Events().clear();
    Leave();
    // OnGridModify came with each accepted text; OnGridChange comes once, after the focus is gone,
    // because the edit moved the value from 25 to 27.5.
    EXPECT_EQ(Events(), (Seq{"KillFocus", "OnGridChange"}));
    FocusGrid();
    EXPECT_EQ(Shown(), "27.50");
    // Every key the grid processed went out as ProcessKeys(message, char, repeat, flags).
    ASSERT_FALSE(recorder->keys.empty());
    EXPECT_EQ(recorder->keys.front(), (std::vector<UINT>{WM_CHAR, '2', 1, 0}));
}

TEST_F(GridVec1DTest, AChangeBelowTheEpsilonKeepsTheExactValue) {
    LengthCell();
    // 25.001 shows as 25.00, so typing the shown text again differs by 0.001, less than one unit
    // of the last decimal. Taking that as a change would cut off digits the user never saw.
    ASSERT_EQ(vec->setVal(25.001), S_OK);
    FocusGrid();
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    Events().clear();
    Type("25.00");
    // The last keystroke still reports a modify, although the value read back keeps its hidden
    // digits.
    EXPECT_EQ(Events().back(), "OnGridModify");
    EXPECT_DOUBLE_EQ(Value(), 25.001);
    Events().clear();
    Leave();
    EXPECT_EQ(Events(), (Seq{"KillFocus"}));
    EXPECT_DOUBLE_EQ(Value(), 25.001);
}

// An invalid text must be rewritten even when its number matches the stored value, so comparing
// numbers alone cannot decide. The -0 case lowers the bound to -10 to make 0 legal, which leaves
// only the form of the text to object to.
TEST_F(GridVec1DTest, AnInvalidTextAtTheEndOfAnEditIsAlwaysReplaced) {
    struct Case {
        const char* typed;
        double lower, value;
        std::string message;
    };
    // "-0" over 0 is within the epsilon of the value, and so is an out-of-range text equal
    // to an out-of-range value set by the host: both still go.
    for (const Case& c : {Case{"-0", -10, 0.0, kInvalidNumber}, Case{"35", 20, 35.0, kRange2030}}) {
        SCOPED_TRACE(c.typed);
        LengthCell();
        ASSERT_EQ(vec->setLowerBound(c.lower), S_OK);
        ASSERT_EQ(vec->setVal(c.value), S_OK);
        FocusGrid();
        ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
        Type(c.typed);
        EXPECT_EQ(LastErrorText(), c.message);
        EXPECT_TRUE(ErrorShown());
        Events().clear();
        Leave();
        EXPECT_EQ(Events(), (Seq{"KillFocus", "OnGridModify"}));
        EXPECT_FALSE(ErrorShown());
        FocusGrid();
        EXPECT_EQ(Shown(), c.value == 0 ? "0.00" : "35.00");
        // Closes the editor so that the next case sets its bounds and value on a cell that is not
        // being edited.
        Leave();
    }
}

TEST_F(GridVec1DTest, ArrowHalvesStepWithinTheBounds) {
    LengthCell();
    // With a step of 3, the clicks up give 28, then 31 cut to 30, then 30 again. The five clicks
    // down give 27, 24, 21, then 18 cut to 20, and 20 again.
    ASSERT_EQ(vec->setStepSize(3), S_OK);
    Events().clear();
    ClickArrow(true);
    EXPECT_DOUBLE_EQ(Value(), 28.0);
    ClickArrow(true);
    EXPECT_DOUBLE_EQ(Value(), 30.0);
    ClickArrow(true);
    EXPECT_DOUBLE_EQ(Value(), 30.0);
    EXPECT_EQ(Shown(), "30.00");
    for (int i = 0; i < 5; ++i) ClickArrow(false);
    EXPECT_DOUBLE_EQ(Value(), 20.0);
    const auto count = [&](const char* e) { return std::count(Events().begin(), Events().end(), e); };
    // Three clicks up and five down: a click that cannot move the value still fires the scroll
    // event.
    EXPECT_EQ(count("OnGridScroll"), 8);
    EXPECT_GE(count("OnGridModify"), 2);
    EXPECT_EQ(count("setFocus"), 1);  // the first click brought the focus from outside
}

TEST_F(GridVec1DTest, FactorsAndDecimalsComeFromTheHostsOptions) {
    Remove();
    ASSERT_TRUE(LoadWeldCellWithLengthFactor("0.001"));
    Place(std::make_unique<AxHost>(kGridVec1DClsid));
    ASSERT_EQ(vec->initialize(0), S_OK);
    // The shown number is the value divided by the factor: 0.0123456 / 0.001 = 12.3456, rounded
    // for display only.
    ASSERT_EQ(vec->setVal(0.0123456), S_OK);
    FocusGrid();
    EXPECT_EQ(Shown(), "12.35");  // the host's two length decimals
    EXPECT_DOUBLE_EQ(Value(), 0.0123456);
    Leave();
    // The option changes while the control lives, and the next setVal already formats with it; no
    // second initialize is needed.
    ASSERT_TRUE(hostsimSetOption("lengthDecimals", 3));
    ASSERT_EQ(vec->setVal(0.0123456), S_OK);
    FocusGrid();
    EXPECT_EQ(Shown(), "12.346");
    // The default bounds are display units: beyond them a bound is clamped.
    EXPECT_EQ(vec->setLowerBound(-2e7 * 0.001), S_FALSE);
    // -5 is -5000 in display units, well inside the limits, so it is taken unchanged.
    EXPECT_EQ(vec->setLowerBound(-5), S_OK);
}

TEST_F(GridVec1DTest, DigitCountsAnswerSFalseWhenTakenAndSOkWhenRefused) {
    ASSERT_EQ(vec->initialize(0), S_OK);
    // Both answers are success codes, so SUCCEEDED cannot tell a taken count from a refused one;
    // callers must compare with S_FALSE.
    EXPECT_EQ(vec->SetDigitsAfterDecPoint(2), S_FALSE);
    EXPECT_EQ(vec->SetDigitsAfterDecPoint(-1), S_OK);
    EXPECT_EQ(vec->SetDigitsAfterDecPoint(1000000000), S_OK);
    ASSERT_EQ(vec->setVal(1.5), S_OK);
    FocusGrid();
    // Two decimals, so the refused counts left the earlier one in force.
    EXPECT_EQ(Shown(), "1.50");
}

TEST_F(GridVec1DTest, ADisabledCellIsGreyRefusesTypingAndStillShowsSetValues) {
    LengthCell();
    ASSERT_EQ(vec->EnableWindow(0), S_OK);
    long enabled = -1;
    EXPECT_EQ(vec->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    // The grey shows in the grid's painting of the cell.
    ::RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // RDW_UPDATENOW paints before RedrawWindow returns, so the pixel read below shows the cell's
    // present state.
    HDC dc = ::GetDC(grid);
    RECT r{};
    ::GetClientRect(grid, &r);
    EXPECT_EQ(::GetPixel(dc, r.left + 2, r.bottom / 2), RGB(192, 192, 192));
    FocusGrid();
    Type("7");
    EXPECT_EQ(Shown(), "");  // no editor over the grey cell
    EXPECT_DOUBLE_EQ(Value(), 25.0);
    // Disabling stops the user, not the host: the value must go in, and the cell must still be
    // grey after the repaint.
    ASSERT_EQ(vec->setVal(22), S_OK);
    EXPECT_DOUBLE_EQ(Value(), 22.0);
    ::RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(::GetPixel(dc, r.left + 2, r.bottom / 2), RGB(192, 192, 192));
    ::ReleaseDC(grid, dc);
    ASSERT_EQ(vec->EnableWindow(1), S_OK);
    EXPECT_EQ(vec->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 1);
    // The grid was focused while disabled and opened no editor, so the focus has to leave and come
    // back to start an edit.
    Leave();
    FocusGrid();
    EXPECT_EQ(Shown(), "22.00");  // what the disabled cell held
}

TEST_F(GridVec1DTest, TheMouseWheelChangesNothing) {
    LengthCell();
    FocusGrid();
    // The wheel goes to the control's window and then to the focused one, so that neither of them
    // turns it into a step.
    EXPECT_EQ(::SendMessageA(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0), 0);
    ::SendMessageA(::GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_DOUBLE_EQ(Value(), 25.0);
    EXPECT_EQ(Shown(), "25.00");
}

TEST_F(GridVec1DTest, TabLeavesForTheNextControlAndStillFiresProcessKeys) {
    Remove();
    GridInDialog form;
    Place(std::move(form.host));
    LengthCell();
    FocusGrid();
    // Emptied so that front() below is the Tab key and nothing recorded during setup.
    recorder->keys.clear();
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(form.dialog.get(), GridInDialog::kAfter));
    ASSERT_FALSE(recorder->keys.empty());
    EXPECT_EQ(recorder->keys.front(), (std::vector<UINT>{WM_KEYDOWN, VK_TAB, 1, 0}));
    // Runs while form still exists, because the host taken from it sits in the dialog that form
    // holds.
    Remove();
}

TEST_F(GridVec1DTest, TheMessageLiesUnderTheControlAndGoesWithItsWindow) {
    Remove();
    GridInDialog form;
    Place(std::move(form.host));
    LengthCell();
    FocusGrid();
    Type("1");
    HWND error = ErrorWindow();
    ASSERT_TRUE(error);
    // The message belongs to the form's dialog, so destroying the control's window does not take
    // it along by itself; the control has to close it.
    EXPECT_EQ(::GetParent(error), form.dialog.get());
    RECT control{}, text{};
    ::GetWindowRect(dialog, &control);
    ::GetWindowRect(error, &text);
    EXPECT_EQ(text.left, control.left);
    EXPECT_EQ(text.top, control.bottom);
    // The control's window goes while the host still holds the control.
    fw::ComPtr<IZQGridVec1D> held = vec;
    ::DestroyWindow(host->axWindow);
    EXPECT_FALSE(::IsWindow(error));
    // The reference keeps the object alive beyond its window, so the call must answer with an
    // error and not use the dead window.
    EXPECT_EQ(held->setVal(3), E_FAIL);
    Remove();
}

TEST_F(GridVec1DTest, TheRangeMessageOfAScalarCellNamesItsBounds) {
    // The digit count also sets how the message prints the bounds, here as 20.0.
    ASSERT_EQ(vec->SetDigitsAfterDecPoint(1), S_FALSE);
    ASSERT_EQ(vec->setLowerBound(20), S_OK);
    FocusGrid();
    Type("5");
    EXPECT_EQ(LastErrorText(), fw::ToNarrow(L"值必须大于 20.0。"));
    ASSERT_EQ(vec->setUpperBound(30), S_OK);
    // A further key makes the control check the text again, which is when the message picks up the
    // new bound: 50 lies above 30.
    Type("0");
    EXPECT_EQ(LastErrorText(), fw::ToNarrow(L"值超出范围（20.0 到 30.0）。"));
    // The slot after IsWindowEnabled, for C++ callers only.
    ASSERT_EQ(static_cast<IZQGridVec1DEx*>(vec.get())->SetOnlyLowerBound(1), S_OK);
    Type("0");
    EXPECT_EQ(LastErrorText(), fw::ToNarrow(L"值必须大于 20.0。"));
}

TEST_F(GridVec1DTest, AControlWithoutAWindowAnswersEveryCellCallWithAnError) {
    fw::ComPtr<IZQGridVec1D> loose;
    ASSERT_EQ(::CoCreateInstance(CLSID_ZQGridVec1D, nullptr, CLSCTX_INPROC_SERVER, IID_IZQGridVec1D, loose.put_void()),
              S_OK);
    long flag = -1;
    double v = -1;
    EXPECT_EQ(loose->initialize(0), E_FAIL);
    EXPECT_EQ(loose->setVal(1), E_FAIL);
    EXPECT_EQ(loose->getVal(&v), E_FAIL);
    // The output is cleared to 0 even though the call fails, so a caller never reads its own
    // leftover -1.
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(loose->setType(0), E_FAIL);
    EXPECT_EQ(loose->setStepSize(1), E_FAIL);
    EXPECT_EQ(loose->setLowerBound(1), E_FAIL);
    EXPECT_EQ(loose->setUpperBound(2), E_FAIL);
    EXPECT_EQ(loose->EnableWindow(0), E_FAIL);
    EXPECT_EQ(loose->IsDataValid(&flag), E_FAIL);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(loose->setFocus(), E_FAIL);
    // The null pointer is checked before the missing window; otherwise these three would answer
    // E_FAIL.
    EXPECT_EQ(loose->IsDataValid(nullptr), E_POINTER);
    EXPECT_EQ(loose->getVal(nullptr), E_POINTER);
    EXPECT_EQ(loose->IsWindowEnabled(nullptr), E_POINTER);
    EXPECT_EQ(loose->SetDigitsAfterDecPoint(2), S_FALSE);  // kept for when it is placed
}

TEST_F(GridVec1DTest, SetUpOnAFormDoesNotTakeTheFormsFocus) {
    Remove();
    GridInDialog form(true);
    HWND before = ::GetDlgItem(form.dialog.get(), GridInDialog::kBefore);
    Place(std::move(form.host));
    // Opens the cell's editor. If that took the focus, a form that sets up its grid would pull the
    // user out of the field in use.
    ASSERT_EQ(vec->initialize(0), S_OK);
    EXPECT_EQ(::GetFocus(), before);
    EXPECT_TRUE(::IsWindowVisible(::FindWindowExA(grid, nullptr, "Edit", nullptr)));  // open all the same
    Remove();
}

// Runs its test once for each separator. The setting belongs to the user's whole session and not
// to the test, so it is saved first and put back at the end.
class Separators : public GridVec1DTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        char old[16] = {};
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old, sizeof old);
        m_old = old;
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, GetParam());  // before the grid reads it
        GridVec1DTest::SetUp();
    }
    void TearDown() override {
        // The control goes first, so it never lives under a separator other than the one it was
        // created with.
        GridVec1DTest::TearDown();
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_old.c_str());
    }
    std::string m_old;
};

TEST_P(Separators, TheUsersSeparatorIsTypedAndShownAndTheValueIsPlain) {
    const std::string sep = GetParam();
    const std::string other = sep == "." ? "," : ".";
    LengthCell();
    FocusGrid();
    EXPECT_EQ(Shown(), "25" + sep + "00");
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    // The other separator is dropped as it is typed, so the text stays 22 and the right one can
    // still follow.
    Type("22" + other);
    EXPECT_EQ(Shown(), "22");
    Type(sep + "5");
    EXPECT_EQ(Shown(), "22" + sep + "5");
    EXPECT_DOUBLE_EQ(Value(), 22.5);
    Leave();
    EXPECT_DOUBLE_EQ(Value(), 22.5);
    FocusGrid();
    EXPECT_EQ(Shown(), "22" + sep + "50");
}

// Whatever the machine uses, at least one of the two differs from it.
INSTANTIATE_TEST_SUITE_P(GridVec1D, Separators, ::testing::Values(".", ","));

}  // namespace
}  // namespace gridvec1d
