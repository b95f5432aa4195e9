// The locator dialog made from the library's template, driven by real messages, reporting
// to a recording parent.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostServices.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Module.h"
#include "framework/TextConv.h"
#include "frames/CUiZQLocatorDlg.h"
#include "frames/CZQLocatorWnd.h"
#include "gridkit/GXKit.h"
#include "host/HostTestScene.h"
#include "resources/resource.h"
#include "support/Counted.h"
#include "support/HeldKey.h"
#include "support/PressButton.h"
#include "support/PumpMessages.h"
#include "vectors/NumberGridFixture.h"

namespace {

// The parent: records every callback; may close the dialog from one of them.
class RecordingParent : public fw::ObjectRoot, public IZQLocatorDlgParent {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQLocatorDlgParent>>;

    std::vector<std::string> log;
    // Not owned. Open sets it and OnDlgClosed clears it, so Record and TearDown do not destroy a
    // window that has already reported its close.
    CUiZQLocatorDlg* dialog = nullptr;
    std::string closeOn;  // the callback that closes the dialog

    STDMETHODIMP OnDataChanged() override { return Record("OnDataChanged"); }
    STDMETHODIMP OnDlgClosed() override {
        dialog = nullptr;
        return Record("OnDlgClosed");
    }
    STDMETHODIMP OnDlgSetFocus() override { return Record("OnDlgSetFocus"); }
    STDMETHODIMP OnLocatorDlgCanceled() override { return Record("OnLocatorDlgCanceled"); }
    STDMETHODIMP FlipFrameX() override { return Record("FlipFrameX"); }
    STDMETHODIMP CreateFrameHandler() override { return Record("CreateFrameHandler"); }

    int Count(const std::string& call) const { return static_cast<int>(std::count(log.begin(), log.end(), call)); }

private:
    // Logs the call before destroying the window, so an OnDlgClosed brought on by that destruction
    // lands after the callback that caused it. The destruction happens inside the dialog's own
    // call to its parent, which is the re-entrant case the closeOn tests need.
    HRESULT Record(const std::string& call) {
        log.push_back(call);
        if (call == closeOn && dialog) dialog->DestroyWindow();
        return S_OK;
    }
};

// The path is narrowed character by character, undoing the widening in WeldCellPath. A file that
// cannot be opened gives an empty string, which LoadInchScene then catches when its search finds
// nothing.
std::string SceneText() {
    const std::wstring path = WeldCellPath();
    std::ifstream in(std::string(path.begin(), path.end()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LocatorDialogTest : public WeldCell {
protected:
    static void SetUpTestSuite() {
        ::CoInitialize(nullptr);
        // The executable carries the library's resources.
        fw::SetModuleInstance(::GetModuleHandleW(nullptr));
    }
    // An ASSERT in the base SetUp returns from that function alone, so GXInit still runs after a
    // failed load; gtest then skips the test body because of the fatal failure.
    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_TRUE(GXInit(::GetModuleHandleA(nullptr)));
    }
    // Closes a dialog the test left open, then pumps the pending messages before the reference
    // count is checked. Simulated failures are cleared so that they do not reach the next test.
    void TearDown() override {
        if (parent.dialog) parent.dialog->DestroyWindow();
        zqtest::PumpMessages();
        hostsimClearFailures();
        EXPECT_EQ(parent.refs, 0);  // the dialog let its parent go
    }

    // A scene of the test's own: the weld cell measured in inches.
    void LoadInchScene() {
        std::string text = SceneText();
        // Must match the scene file to the space. If it does not, the test stops here instead of
        // running on with a factor of 1.0.
        const std::string from = "\"lengthFactor\": 1.0";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "\"lengthFactor\": 25.4");
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(text, "inch-cell.json", error)) << error;
    }

    void Open() {
        // No delete follows anywhere in the fixture: the object goes away with its window, so a
        // test ends it through DestroyWindow or a button.
        auto* d = new CUiZQLocatorDlg();
        d->SetLocatorParent(&parent);
        d->SetPosition(40, 50);
        ASSERT_TRUE(d->Create());
        // Set after Create has succeeded, so a callback during creation cannot close the half-made
        // window and TearDown has nothing to destroy when creation fails.
        parent.dialog = d;
        dialog = d;
        grid = d->Grid();
        ASSERT_TRUE(grid);
    }
    // Unlike parent.dialog, this pointer is not cleared on close. Tests that close the dialog take
    // the handle first and check that copy afterwards.
    HWND Window() const { return dialog->WindowHandle(); }

    // The cell made current and given the focus, its text selected, then the characters typed.
    void TypeInto(ROWCOL row, ROWCOL col, const char* text) {
        // The order matters: the editor must be active to have a window, and that window needs the
        // focus before the characters arrive. Selecting everything makes the first character
        // replace the old text.
        grid->SetCurrentCell(row, col, GX_DISPLAYEDITWND | GX_UPDATENOW);
        ::SetFocus(grid->GridWnd());
        CGXControl* editor = grid->GetCurrentCellControl();
        ASSERT_TRUE(editor);
        editor->SetActive(TRUE);
        ASSERT_TRUE(editor->GetWindowHandle());
        ::SetFocus(editor->GetWindowHandle());
        ::SendMessageA(editor->GetWindowHandle(), EM_SETSEL, 0, -1);
        // The focus is looked up for each character, since a callback may have closed the dialog
        // or moved the focus meanwhile. The BYTE cast keeps characters above 127 from being
        // sign-extended.
        for (const char* p = text; *p; ++p) ::SendMessageA(::GetFocus(), WM_CHAR, WPARAM(BYTE(*p)), 1);
    }
    // Tab as the host's message loop hands it on: through the dialog manager.
    void Tab() {
        MSG msg{::GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001};
        // A nonzero result means the dialog manager has already handled the key; dispatching it as
        // well would make one Tab act twice.
        if (!::IsDialogMessageW(Window(), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    std::pair<ROWCOL, ROWCOL> Current() const {
        ROWCOL row = 0, col = 0;
        grid->GetCurrentCell(row, col);
        return {row, col};
    }
    bool OkEnabled() const { return ::IsWindowEnabled(::GetDlgItem(Window(), IDOK)); }
    std::string CellText(ROWCOL row, ROWCOL col) const { return grid->GetValueRowCol(row, col); }

    zqtest::Counted<RecordingParent> parent;
    CUiZQLocatorDlg* dialog = nullptr;
    CZQLocatorWnd* grid = nullptr;
};

// Radians per degree, pi / 180. The dialog shows angles in degrees but takes and returns radians,
// so 90 * kDegree is about 1.5708 and is shown as 90.00.
constexpr double kDegree = 0.017453292519943295;

TEST_F(LocatorDialogTest, OpensAtItsPositionWithoutOwnerShowingTheWorkingFramesLocation) {
    Open();
    RECT r{};
    ::GetWindowRect(Window(), &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(::GetWindow(Window(), GW_OWNER), nullptr);
    EXPECT_TRUE(::SendMessageW(::GetDlgItem(Window(), IDC_LOCATOR_FLIP), BM_GETIMAGE, IMAGE_ICON, 0));
    RECT client{};
    ::GetClientRect(grid->GridWnd(), &client);
    // The quotients are truncated, so a client height of 60 gives rows of 30 (30.46) and 29
    // (29.56), and a width of 180 gives 60 (60.40) for column 2 and 59 (59.02) for column 3.
    EXPECT_EQ(grid->GetRowHeight(1), static_cast<int>(client.bottom / 1.97));
    EXPECT_EQ(grid->GetRowHeight(2), static_cast<int>(client.bottom / 2.03));
    EXPECT_EQ(grid->GetColWidth(2), static_cast<int>(client.right / 2.98));
    EXPECT_EQ(grid->GetColWidth(3), static_cast<int>(client.right / 3.05));
    // The weld cell's working frame is the identity; two decimals.
    for (ROWCOL row = 1; row <= 2; ++row)
        for (ROWCOL col = 1; col <= 3; ++col) EXPECT_EQ(CellText(row, col), "0.00") << row << "," << col;
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(1), ROWCOL(1)));
    EXPECT_TRUE(parent.log.empty());
}

// The same typed 12 reads back as 12 with a length factor of 1.0 and as 12 * 25.4 = 304.8 in the
// inch scene.
TEST_F(LocatorDialogTest, TypedValuesAreReportedAtOnceAndReadInInternalUnits) {
    struct Case {
        bool inches;
        double x;
    };
    for (const Case c : {Case{false, 12.0}, Case{true, 304.8}}) {
        SCOPED_TRACE(c.inches ? "inch scene" : "weld cell");
        if (c.inches) LoadInchScene();
        parent.log.clear();
        Open();
        TypeInto(1, 1, "12");
        // One report per keystroke: the first for "1", the second for "12".
        EXPECT_EQ(parent.log, (std::vector<std::string>{"OnDataChanged", "OnDataChanged"}));
        // Starting from -1 shows that GetValues really writes the zeros of the untouched cells.
        QFVec3D t{-1, -1, -1}, a{-1, -1, -1};
        dialog->GetValues(t, a);
        EXPECT_NEAR(t.x, c.x, 1e-9);
        EXPECT_EQ(t.y, 0.0);
        EXPECT_EQ(a.z, 0.0);
        dialog->DestroyWindow();
        zqtest::PumpMessages();
        EXPECT_EQ(parent.log.back(), "OnDlgClosed");
    }
}

TEST_F(LocatorDialogTest, ValuesGoInAndOutInInternalUnits) {
    Open();
    // 20.125 lies exactly between two displayable values and is shown as 20.13. Reading back gives
    // 20.13 too, so GetValues returns what the cells show, not the number that was set.
    dialog->SetValues({10, 20.125, -30}, {90 * kDegree, 0, -45 * kDegree});
    EXPECT_EQ(CellText(1, 2), "20.13");
    EXPECT_EQ(CellText(2, 1), "90.00");
    QFVec3D t, a;
    dialog->GetValues(t, a);
    EXPECT_NEAR(t.y, 20.13, 1e-9);
    EXPECT_NEAR(a.x, 90 * kDegree, 1e-12);
    EXPECT_NEAR(a.z, -45 * kDegree, 1e-12);
    EXPECT_TRUE(parent.log.empty());  // showing the parent's values reports nothing
}

TEST_F(LocatorDialogTest, AnInvalidEditDisablesOkAndItsEndRestoresTheParentsValues) {
    Open();
    dialog->SetValues({100, 200, 300}, {10 * kDegree, 20 * kDegree, 30 * kDegree});
    TypeInto(1, 2, "-0");  // "-" alone is still a number; "-0" is not
    // The single report belongs to "-"; the "0" that makes the text invalid adds none.
    EXPECT_EQ(parent.Count("OnDataChanged"), 1);
    EXPECT_FALSE(OkEnabled());
    parent.log.clear();
    Tab();  // leaves Y: the edit ends
    // Ending the edit puts 200 back into Y and reports once, so the parent learns that the value
    // it last heard of no longer holds.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"OnDataChanged"}));
    EXPECT_TRUE(OkEnabled());
    QFVec3D t, a;
    dialog->GetValues(t, a);
    EXPECT_NEAR(t.x, 100, 1e-9);
    EXPECT_NEAR(t.y, 200, 1e-9);
    EXPECT_NEAR(t.z, 300, 1e-9);
    EXPECT_NEAR(a.y, 20 * kDegree, 1e-9);
}

TEST_F(LocatorDialogTest, ASpinStepWritesOnlyOverAValidText) {
    Open();
    grid->SetValue(5.126, 1, 1);  // as the spin control writes, display units
    EXPECT_EQ(CellText(1, 1), "5.13");
    TypeInto(1, 2, "-0");
    // Taken from the cell before the step and compared after it, so the check does not depend on
    // how the unfinished text is stored.
    const std::string typed = dialog->Utilities().GetCellText(1, 2);
    grid->SetValue(7, 1, 2);
    EXPECT_EQ(dialog->Utilities().GetCellText(1, 2), typed);
    EXPECT_NE(CellText(1, 2), "7.00");
}

TEST_F(LocatorDialogTest, TheUsersDecimalCommaIsShownAndRead) {
    // Set before Open so that the dialog is created and filled under the comma; the scope lasts to
    // the end of the test body.
    vectors::SeparatorScope comma(",");
    Open();
    dialog->SetValues({12.5, 0, 0}, {0, 0, 0});
    EXPECT_EQ(CellText(1, 1), "12,50");
    TypeInto(1, 2, "3,25");
    QFVec3D t, a;
    dialog->GetValues(t, a);
    EXPECT_NEAR(t.x, 12.5, 1e-9);
    EXPECT_NEAR(t.y, 3.25, 1e-9);
    Tab();  // the end of the edit shows it rounded and formatted
    EXPECT_EQ(CellText(1, 2), "3,25");
}

TEST_F(LocatorDialogTest, LettersAreRefusedAsTypedAndReportNothing) {
    Open();
    TypeInto(1, 2, "ab");
    // An empty log shows that neither letter got as far as a change of the cell, so there is no
    // invalid text to disable OK either.
    EXPECT_TRUE(parent.log.empty());
    EXPECT_TRUE(OkEnabled());
}

TEST_F(LocatorDialogTest, TheBoundsAllowAToleranceOfOneTenThousandth) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A bound of 1000000 widened by one ten-thousandth reaches 1000100, so 1000050 is accepted and
    // 1000101 is just outside, with the same on the negative side.
    const Case cases[] = {{"1000050", true}, {"1000101", false}, {"-1000050", true}, {"-1000101", false}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypeInto(1, 1, c.text);
        EXPECT_EQ(OkEnabled(), c.valid);
        // Preset to a nonzero value, so the invalid cases pass only if the call writes a zero.
        UINT valid = 2;
        dialog->IsDataValid(&valid, 1, 1);
        EXPECT_EQ(valid != 0, c.valid);
    }
}

TEST_F(LocatorDialogTest, TabWalksTheSixCellsAndThenOutOfTheGrid) {
    Open();
    TypeInto(1, 1, "1");
    // Five steps from X: along row 1, then on to the start of row 2 and along it.
    const std::pair<ROWCOL, ROWCOL> forward[] = {{1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    for (const auto& cell : forward) {
        Tab();
        EXPECT_EQ(Current(), cell);
        EXPECT_TRUE(::IsChild(grid->GridWnd(), ::GetFocus()) || ::GetFocus() == grid->GridWnd());
    }
    Tab();  // from Rz: the next dialog item, the first in tab order
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(Window(), IDOK));

    TypeInto(2, 1, "1");
    {
        // Shift stays held until the end of this block, so each Tab in it walks backwards: from
        // (2,1) to (1,3), then through (1,2) to (1,1).
        zqtest::HeldKey shift(VK_SHIFT);
        Tab();
        EXPECT_EQ(Current(), std::make_pair(ROWCOL(1), ROWCOL(3)));
        Tab();
        Tab();
        EXPECT_EQ(Current(), std::make_pair(ROWCOL(1), ROWCOL(1)));
        Tab();  // from X: the previous dialog item
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(Window(), IDC_LOCATOR_FLIP));
    }
}

TEST_F(LocatorDialogTest, TheGridAsksForTabWhereverItsCurrentCellIs) {
    Open();
    // The dialog manager sends WM_GETDLGCODE with the pending message in lParam before acting on a
    // key. Without DLGC_WANTTAB in the answer it would move the focus out of the grid itself, and
    // the walk between cells would stop.
    MSG tab{grid->GridWnd(), WM_KEYDOWN, VK_TAB, 0};
    for (ROWCOL col = 1; col <= 3; ++col) {
        grid->SetCurrentCell(1, col, GX_SMART);
        EXPECT_TRUE(::SendMessageW(grid->GridWnd(), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) &
                    DLGC_WANTTAB);
    }
}

TEST_F(LocatorDialogTest, AWorkingFrameMoveKeepsTheAbsoluteLocationWithoutTellingTheParent) {
    struct Case {
        const char* name;
        QFTran3D frame;
        QFVec3D shown;
    };
    // The point (10, 20, 30) is re-expressed in the moved frame. A shift of 100 along X gives 10 -
    // 100 = -90; a quarter turn about Z makes the old Y the new X, 20, and the negated old X the
    // new Y, -10.
    const Case cases[] = {
        {"shifted along X", QFTran3D(100, 0, 0, 0, 0, 0), {-90, 20, 30}},
        {"turned a quarter about Z", QFTran3D(0, 0, 0, 0, 0, 90 * kDegree), {20, -10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous round's move, so that SetValues is again given in the starting
        // frame.
        ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D()));
        Open();
        dialog->SetValues({10, 20, 30}, {0, 0, 0});
        parent.log.clear();
        ASSERT_TRUE(hostsimMoveWorkingFrame(c.frame));
        // The host's frame is moved first and the dialog told second, because the dialog has to
        // convert from the frame it knew to the one now in force.
        dialog->OnWorkingFrameMoved();
        QFVec3D t, a;
        dialog->GetValues(t, a);
        EXPECT_NEAR(t.x, c.shown.x, 1e-9);
        EXPECT_NEAR(t.y, c.shown.y, 1e-9);
        EXPECT_NEAR(t.z, c.shown.z, 1e-9);
        EXPECT_TRUE(parent.log.empty());
        EXPECT_TRUE(OkEnabled());
        dialog->DestroyWindow();
        zqtest::PumpMessages();
    }
}

TEST_F(LocatorDialogTest, CancelIsReportedBeforeTheCloseAndOkOnlyCloses) {
    struct Case {
        int button;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{IDCANCEL, {"OnLocatorDlgCanceled", "OnDlgClosed"}}, {IDOK, {"OnDlgClosed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        parent.log.clear();
        Open();
        const HWND window = Window();
        zqtest::PressButton(window, c.button);
        zqtest::PumpMessages();
        EXPECT_FALSE(::IsWindow(window));
        // Compares the whole log, so order and number count: a cancel reported after the close, or
        // reported for OK, would fail.
        EXPECT_EQ(parent.log, c.calls);
        EXPECT_EQ(parent.refs, 0);  // the object is gone and let its parent go
    }
}

TEST_F(LocatorDialogTest, AParentThatClosesTheDialogFromItsCallbackFindsItDeletedAfterward) {
    for (const char* closeOn : {"OnDataChanged", "FlipFrameX", "OnDlgSetFocus", "OnLocatorDlgCanceled"}) {
        SCOPED_TRACE(closeOn);
        parent.log.clear();
        parent.closeOn = closeOn;
        Open();
        // Kept because the dialog object may be gone after the next call; from there on the window
        // is checked through this handle.
        const HWND window = Window();
        const std::string call = closeOn;
        if (call == "OnDataChanged") {
            TypeInto(1, 1, "5");
        } else if (call == "FlipFrameX") {
            zqtest::PressButton(window, IDC_LOCATOR_FLIP);
        } else if (call == "OnDlgSetFocus") {
            RECT cell{};
            ::GetClientRect(grid->GridWnd(), &cell);
            const LPARAM at = MAKELPARAM(10, 10);
            ::SendMessageW(grid->GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::SendMessageW(grid->GridWnd(), WM_LBUTTONUP, 0, at);
        } else {
            zqtest::PressButton(window, IDCANCEL);
        }
        // The chosen callback must come first in the log and OnDlgClosed last, exactly once,
        // although the close began inside the dialog's own notification.
        EXPECT_EQ(parent.log.front(), call);
        zqtest::PumpMessages();
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(parent.log.back(), "OnDlgClosed");
        EXPECT_EQ(parent.Count("OnDlgClosed"), 1);
        EXPECT_EQ(parent.refs, 0);
    }
    parent.closeOn.clear();
}

TEST_F(LocatorDialogTest, PickColourAndResetColourPaintTheSixCells) {
    Open();
    dialog->ShowPickColour();
    for (ROWCOL row = 1; row <= 2; ++row)
        for (ROWCOL col = 1; col <= 3; ++col)
            EXPECT_EQ(grid->LookupStyleRowCol(row, col).GetInterior().GetColor(), RGB(255, 255, 160));
    dialog->ResetColour();
    // The reset is sampled at the last cell; white there shows that the pick colour was replaced.
    EXPECT_EQ(grid->LookupStyleRowCol(2, 3).GetInterior().GetColor(), RGB(255, 255, 255));
}

TEST_F(LocatorDialogTest, WithoutTheHostsOptionsFactorsAreOneAndThePickColourStays) {
    LoadInchScene();
    // Set before Open so that the dialog meets the failure from the start. The inch scene makes
    // the fallback visible: with its factor the typed 12 would read 304.8, and with a factor of
    // one it stays 12.
    hostsimSetFailure("create HostOptions");
    Open();
    TypeInto(1, 1, "12");
    QFVec3D t, a;
    dialog->GetValues(t, a);
    EXPECT_NEAR(t.x, 12, 1e-9);
    const COLORREF before = grid->LookupStyleRowCol(1, 1).GetInterior().GetColor();
    dialog->ShowPickColour();
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetInterior().GetColor(), before);
}

TEST_F(LocatorDialogTest, WithoutItsWindowTheValueOperationsDoNothing) {
    // Lives on the stack with no window and no parent. The 7 and 9 checked below show that
    // GetValues leaves its arguments as they were instead of zeroing them.
    CUiZQLocatorDlg unopened;
    unopened.SetValues({1, 2, 3}, {4, 5, 6});
    QFVec3D t{7, 8, 9}, a{7, 8, 9};
    unopened.GetValues(t, a);
    EXPECT_EQ(t.x, 7);
    EXPECT_EQ(a.z, 9);
    unopened.OnWorkingFrameMoved();
    unopened.ShowPickColour();
    unopened.ResetColour();
    EXPECT_EQ(unopened.Grid(), nullptr);
}

}  // namespace
