// The three-value vector grid hosted in AtlAxWin on the weld cell: values relative to the
// working frame, typing and spinning, picks, Tab, and calls without a window.
#include "GridVec3DSupport.h"
#include <algorithm>
#include <cmath>

#include "support/HeldKey.h"

namespace gridvec3d {
namespace {

const QFTran3D kAt100(100, 0, 0, 0, 0, 0);
// Translated and turned a quarter about Z: its X axis is the absolute Y.
const QFTran3D kTurned(100, 0, 0, 0, 0, 90 * kDegree);

TEST_F(GridVec3DTest, RelativeModeShowsTheVectorInTheWorkingFrameAndSpeaksAbsoluteValues) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(kAt100));
    ASSERT_EQ(vec->initialize(0), S_OK);
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"0.00", "0.00", "0.00"}));  // the frame's origin
    ExpectNear(Values(), {100, 0, 0});
    ASSERT_EQ(vec->setXYZ(150, 0, 0), S_OK);
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"50.00", "0.00", "0.00"}));
    ExpectNear(Values(), {150, 0, 0});

    ASSERT_TRUE(hostsimMoveWorkingFrame(kTurned));
    // Less the frame's origin this is (0, 30, 5); turned back a quarter about Z it becomes (30, 0,
    // 5), which the cells show.
    ASSERT_EQ(vec->setXYZ(100, 30, 5), S_OK);
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"30.00", "0.00", "5.00"}));
    ExpectNear(Values(), {100, 30, 5});

    // Outside relative mode the cells show the values themselves.
    ASSERT_EQ(vec->initializeEx(0, 0), S_OK);
    // Two decimals are a matter of display only: the cell shows 1.23 while getX still answers
    // 1.234.
    ASSERT_EQ(vec->setXYZ(1.234, -2, 3), S_OK);
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"1.23", "-2.00", "3.00"}));
    ExpectNear(Values(), {1.234, -2, 3});
}

TEST_F(GridVec3DTest, TheAbsoluteVectorStaysWhileTheWorkingFrameMoves) {
    struct Case {
        const char* name;
        long type, relative;
        QFVec3D set;
        std::array<std::string, 3> shownAfter;  // after the moves to kAt100, then kTurned
    };
    const QFTran3D at120(120, 0, 0, 0, 0, 0);
    // In the final frame a length of 150 lies 50 beyond the origin along absolute X, which is -50
    // on the turned Y axis. An angle ignores the translation and loses only the turn, 30 - 90 =
    // -60. Absolute mode ignores both.
    for (const Case& c : {Case{"length", 0, 1, {150, 0, 0}, {"0.00", "-50.00", "0.00"}},
                          Case{"angle", 1, 1, {0, 0, 30 * kDegree}, {"0.00", "0.00", "-60.00"}},
                          Case{"absolute length", 0, 0, {150, 0, 0}, {"150.00", "0.00", "0.00"}}}) {
        SCOPED_TRACE(c.name);
        // The case before left the frame at kTurned, so each one begins again from the identity
        // frame.
        ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D()));
        ASSERT_EQ(vec->initializeEx(c.type, c.relative), S_OK);
        ASSERT_EQ(vec->setXYZ(c.set.x, c.set.y, c.set.z), S_OK);
        for (const QFTran3D& frame : {kAt100, at120, kTurned}) {
            ASSERT_TRUE(hostsimMoveWorkingFrame(frame));
            // The getters must answer the same absolute vector after every move, though the
            // relative texts change.
            ExpectNear(Values(), c.set);
        }
        EXPECT_EQ(ShownXYZ(), c.shownAfter);
    }
    // The frame one move at a time: 50 at 100, 30 at 120.
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D()));
    ASSERT_EQ(vec->initializeEx(0, 1), S_OK);
    ASSERT_EQ(vec->setXYZ(150, 0, 0), S_OK);
    ASSERT_TRUE(hostsimMoveWorkingFrame(kAt100));
    // Reading the texts opens and leaves all three editors between the two moves, so this also
    // checks that an edit without a change does not disturb the stored vector.
    EXPECT_EQ(ShownXYZ()[0], "50.00");
    ASSERT_TRUE(hostsimMoveWorkingFrame(at120));
    EXPECT_EQ(ShownXYZ()[0], "30.00");
    ExpectNear(Values(), {150, 0, 0});
}

TEST_F(GridVec3DTest, OneComponentSetInATurnedFrameKeepsTheOtherTwo) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(kTurned));
    ASSERT_EQ(vec->initialize(0), S_OK);
    ASSERT_EQ(vec->setXYZ(10, 20, 30), S_OK);
    // Absolute X lies along the turned Y axis, so this changes the second cell, from 100 - 10 = 90
    // to 100 - 40 = 60. A setter that wrote straight into the first cell would alter absolute Y
    // instead.
    ASSERT_EQ(vec->setX(40), S_OK);
    ExpectNear(Values(), {40, 20, 30});
    ASSERT_EQ(vec->setY(-5), S_OK);
    ExpectNear(Values(), {40, -5, 30});
    ASSERT_EQ(vec->setZ(7), S_OK);
    ExpectNear(Values(), {40, -5, 7});
    // Relative to the turned frame: x' = y - 0, y' = 100 - x.
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"-5.00", "60.00", "7.00"}));
}

TEST_F(GridVec3DTest, AFailedConversionChangesNothingAndAnswersOne) {
    ASSERT_EQ(vec->initialize(0), S_OK);
    ASSERT_EQ(vec->setXYZ(1, 2, 3), S_OK);
    hostsimSetFailure("appGetLocationRelativeToWorkingFrame(vector)");
    // S_FALSE is 1 and counts as success for SUCCEEDED, so the code is compared exactly.
    EXPECT_EQ(vec->setXYZ(4, 5, 6), S_FALSE);
    EXPECT_EQ(vec->setY(9), S_FALSE);
    // The injected failure lasts until it is cleared, so it goes before the values are read back.
    hostsimClearFailures();
    ExpectNear(Values(), {1, 2, 3});
    // A relative grid starts at the frame's origin, so initialize depends on the conversion from
    // the frame to absolute values.
    hostsimSetFailure("appGetWorkingFrameLocation(vector)");
    EXPECT_EQ(vec->initialize(0), S_FALSE);
    hostsimClearFailures();
}

TEST_F(GridVec3DTest, TimeAndScalarGridsShowAbsoluteValuesInRelativeMode) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(kAt100));
    // Both types run on the same control, so the second pass starts from a grid that already holds
    // values.
    for (long type : {2L, 3L}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(vec->initialize(type), S_OK);
        ASSERT_EQ(vec->setXYZ(1, 2, 3), S_OK);
        ExpectNear(Values(), {1, 2, 3});
        ASSERT_EQ(vec->setY(4), S_OK);
        ExpectNear(Values(), {1, 4, 3});
    }
}

TEST_F(GridVec3DTest, ReinitialisingAnAngleGridAsLengthsStartsAtTheWorkingFrame) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(kAt100));
    ASSERT_EQ(vec->initialize(1), S_OK);
    // The angle grid leaves zeros behind; as lengths they must mean the frame's origin, so X reads
    // 100 and not 0.
    ASSERT_EQ(vec->initialize(0), S_OK);
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"0.00", "0.00", "0.00"}));
    ExpectNear(Values(), {100, 0, 0});
}

TEST_F(GridVec3DTest, TypingModifiesAndLeavingTheCellCommitsOnce) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(kAt100));
    ASSERT_EQ(vec->initialize(0), S_OK);
    ASSERT_EQ(vec->setXYZ(150, 0, 0), S_OK);
    Click(1);
    // With the old text selected, the first character replaces it instead of being added to it.
    SelectAll();
    recorder->Clear();
    // Each character is one modification and gives its own event; the change event waits until the
    // cell is left.
    Type("25");
    EXPECT_EQ(Events(), (Seq{"OnGridModifyY", "OnGridModifyY"}));
    recorder->Clear();
    Key(VK_TAB);  // to Z: the end of Y's edit
    EXPECT_EQ(Events(), (Seq{"OnGridChangeY"}));
    // The frame is moved along X only, so the 25 typed into Y is also the absolute value.
    ExpectNear(Values(), {150, 25, 0});
    // Leaving without a change commits nothing.
    recorder->Clear();
    Leave();
    EXPECT_EQ(Events(), (Seq{"KillFocus"}));
}

TEST_F(GridVec3DTest, AnInvalidTextIsReplacedAtTheCommitEvenAsTheFirstKeystroke) {
    // The expected message says that the value is out of the range 20.00 to 30.00, with both
    // bounds in the grid's two decimals.
    const std::string range = fw::ToNarrow(L"值超出范围（20.00 到 30.00）。");
    ASSERT_EQ(vec->initializeEx(0, 0), S_OK);
    ASSERT_EQ(vec->setLowerBound(20), S_OK);
    ASSERT_EQ(vec->setUpperBound(30), S_OK);
    ASSERT_EQ(vec->setXYZ(25, 25, 25), S_OK);
    Click(0);
    SelectAll();
    recorder->Clear();
    // The text is now just "1", below the lower bound of 20, so the error shows at once and no
    // OnGridModifyX is sent.
    Type("1");
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LastErrorText(), range);
    EXPECT_EQ(Events(), Seq{});
    Leave();
    EXPECT_EQ(Events(), (Seq{"KillFocus"}));  // the old value comes back without an event
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(ShownXYZ()[0], "25.00");
    ExpectNear(Values(), {25, 25, 25});
}

TEST_F(GridVec3DTest, TheSpinCommitsInDisplayUnitsAndExactModeKeepsTheHiddenDigits) {
    struct Case {
        const char* name;
        long type;
        double factor;  // the time factor
        double set, afterStep;
        const char* shown;
    };
    // The time case holds 120.5 / 60 = 2.00833 in display units; one step makes 3.00833, shown as
    // 3.01, and times 60 that is 180.5. Stepping from the rounded text 2.01 would give 180.6. For
    // the length the same slip would give 2.23 instead of 2.23456.
    for (const Case& c : {Case{"exact length", 0, 1, 1.23456, 2.23456, "2.23"},
                          Case{"exact time in minutes", 2, 60, 120.5, 180.5, "3.01"}}) {
        SCOPED_TRACE(c.name);
        // Set before the grid is initialised; for the length the factor is 1.
        ASSERT_TRUE(hostsimSetOption("timeFactor", c.factor));
        ASSERT_EQ(vec->initializeInternal(c.type, 0, 1), S_OK);
        ASSERT_EQ(vec->setX(c.set), S_OK);
        recorder->Clear();
        ClickArrow(0, true);
        EXPECT_EQ(Shown(), c.shown);
        Leave();
        double x = 0;
        ASSERT_EQ(vec->getX(&x), S_OK);
        EXPECT_NEAR(x, c.afterStep, 1e-9);
        const Seq events = Events();
        // Only the presence of both events is checked, since leaving the grid logs others as well.
        EXPECT_NE(std::find(events.begin(), events.end(), "OnGridScrollX"), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), "OnGridChangeX"), events.end());
    }
}

TEST_F(GridVec3DTest, TabLeavesFromZAndShiftTabFromX) {
    // The host made by SetUp has to go before Place puts the one from the dialog in its stead.
    Remove();
    GridInDialog form;
    // The fixture now owns the host while form still owns the dialog around it.
    Place(std::move(form.host));
    ASSERT_EQ(vec->initialize(0), S_OK);
    HWND after = ::GetDlgItem(form.dialog.get(), GridInDialog::kAfter);
    HWND before = ::GetDlgItem(form.dialog.get(), GridInDialog::kBefore);
    Click(0);
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_TRUE(::IsChild(grid, ::GetFocus()) || ::GetFocus() == grid);  // X to Y to Z: still inside
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), after);
    Click(1);
    {
        // The key message itself carries no Shift state, so the key is held for this block and let
        // go at its end.
        zqtest::HeldKey shift(VK_SHIFT);
        Key(VK_TAB);
        EXPECT_TRUE(::IsChild(grid, ::GetFocus()) || ::GetFocus() == grid);  // Y to X
        Key(VK_TAB);
        EXPECT_EQ(::GetFocus(), before);
    }
    // Called here rather than left to TearDown, because form destroys its dialog at the end of
    // this body and the hosted control should be gone by then.
    Remove();
}

TEST_F(GridVec3DTest, FocusComingInIsNoLeaving) {
    ASSERT_EQ(vec->initialize(0), S_OK);
    recorder->Clear();
    ::SetFocus(dialog);  // handed on to the grid
    // Going from the dialog to the grid and then into a cell moves the focus between windows of
    // the same control, which must not count as leaving it.
    FocusGrid();
    Click(2);
    Seq events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "KillFocus"), 0);
    Leave();
    events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "KillFocus"), 1);
}

TEST_F(GridVec3DTest, ColumnsOutsideOneToThreeAreRefused) {
    ASSERT_EQ(vec->initialize(0), S_OK);
    // Columns count from 1 in the interface, unlike the 0-based columns of the fixture's helpers;
    // 0 and 4 lie just outside the range.
    for (long col : {0L, 4L, -1L}) {
        SCOPED_TRACE(col);
        long valid = -1;
        EXPECT_EQ(vec->IsDataValid(&valid, col), E_INVALIDARG);
        EXPECT_EQ(vec->setFocus(static_cast<int>(col)), E_INVALIDARG);
    }
    long valid = -1;
    EXPECT_EQ(vec->IsDataValid(&valid, 3), S_OK);
    // The variable started at -1, so a 1 shows that the call wrote its answer.
    EXPECT_EQ(valid, 1);
}

TEST_F(GridVec3DTest, AControlWithoutAWindowAnswersEveryGridCallWithAnError) {
    fw::ComPtr<IZQGridVec3D> loose;
    // Created directly from its class and never put into a container, so it has no window to work
    // with.
    ASSERT_EQ(::CoCreateInstance(CLSID_ZQGridVec3D, nullptr, CLSCTX_INPROC_SERVER, IID_IZQGridVec3D, loose.put_void()),
              S_OK);
    double x = 0;
    long valid = 0;
    EXPECT_EQ(loose->initialize(0), E_FAIL);
    EXPECT_EQ(loose->getX(&x), E_FAIL);
    EXPECT_EQ(loose->setXYZ(1, 2, 3), E_FAIL);
    EXPECT_EQ(loose->setY(1), E_FAIL);
    EXPECT_EQ(loose->setStepSize(1), E_FAIL);
    EXPECT_EQ(loose->IsDataValid(&valid, 1), E_FAIL);
    EXPECT_EQ(loose->setFocus(1), E_FAIL);
    EXPECT_EQ(loose->EnableWindow(0), E_FAIL);
    // The null check comes before the window check: the answer is E_POINTER although this control
    // has no window either.
    EXPECT_EQ(loose->getX(nullptr), E_POINTER);
    EXPECT_EQ(loose->ListenToPick(nullptr), E_POINTER);
}

class GridVec3DPickTest : public GridVec3DTest {
protected:
    void SetUp() override {
        GridVec3DTest::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
    }
    // The order matters: setFocus takes up the host's picks only after ListenToPick has handed
    // over the application. The log is cleared last, so that a test sees only what its own pick
    // causes.
    void Listen(long type) {
        ASSERT_EQ(vec->initialize(type), S_OK);
        ASSERT_EQ(vec->ListenToPick(app.get()), S_OK);
        ASSERT_EQ(vec->setFocus(1), S_OK);
        recorder->Clear();
    }
    fw::ComPtr<IHBXApplication> app;
};

TEST_F(GridVec3DPickTest, APointPickFillsThePositionRelativeToTheWorkingFrame) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(kAt100));
    Listen(0);
    ASSERT_TRUE(hostsimPickPoint(ApiId("part_1"), QFVec3D{810, -190, 800}));
    // One event stands for the whole pick; filling the three cells sends no change event for any
    // of them.
    EXPECT_EQ(Events(), (Seq{"Pick(object)"}));
    // A looser tolerance than for typed values. The first cell shows 810 - 100 = 710.
    ExpectNear(Values(), {810, -190, 800}, 1e-4);
    EXPECT_EQ(ShownXYZ()[0], "710.00");
}

TEST_F(GridVec3DPickTest, AnObjectPickInAnAngleGridFillsItsRollPitchYaw) {
    Listen(1);
    ASSERT_TRUE(hostsimPick(ApiId("part_2")));
    EXPECT_EQ(Events(), (Seq{"Pick(object)"}));
    const QFVec3D v = Values();
    // Half a turn may come back as +180 or -180 degrees, which is the same orientation, so the
    // sign is dropped.
    EXPECT_NEAR(std::fabs(v.z), 180 * kDegree, 1e-9);
    EXPECT_NEAR(v.x, 0, 1e-9);
}

TEST_F(GridVec3DPickTest, APickWithoutAVectorChangesNothing) {
    struct Case {
        const char* name;
        const char* failure;
        bool nothing;
    };
    for (const Case& c : {Case{"no last pick", "", true}, Case{"no location", "apiObjGetAbsLoc", false}}) {
        SCOPED_TRACE(c.name);
        Listen(0);
        ASSERT_EQ(vec->setXYZ(1, 2, 3), S_OK);
        recorder->Clear();
        if (*c.failure) hostsimSetFailure(c.failure);
        // Both kinds of pick must reach the control and answer true; what is tested is that it
        // then keeps its old vector and passes on no Pick event.
        ASSERT_TRUE(c.nothing ? hostsimPickNothing() : hostsimPick(ApiId("part_1")));
        hostsimClearFailures();
        EXPECT_EQ(Events(), Seq{});
        ExpectNear(Values(), {1, 2, 3});
    }
}

TEST_F(GridVec3DPickTest, SetFocusBeforeListenToPickNeitherColoursNorPicks) {
    ASSERT_EQ(vec->initialize(0), S_OK);
    ASSERT_EQ(vec->setFocus(2), S_OK);
    EXPECT_FALSE(hostsimPick(ApiId("part_1")));  // nobody holds the host's focus
    ASSERT_EQ(vec->ListenToPick(app.get()), S_OK);
    // Needed again: the setFocus made before ListenToPick does not take effect afterwards.
    ASSERT_EQ(vec->setFocus(2), S_OK);
    EXPECT_TRUE(hostsimPick(ApiId("part_1")));
    ASSERT_EQ(vec->restoreSelection(), S_OK);
    // After restoreSelection the control no longer holds the host's focus, so the same pick finds
    // no taker.
    EXPECT_FALSE(hostsimPick(ApiId("part_1")));
}

}  // namespace
}  // namespace gridvec3d
