// Picks in the host's viewers through the pick controller and the host's focus manager,
// the viewers' pick level, a pick controller that cannot be made.
#include "NameComboSupport.h"

namespace namecombo {
namespace {

// The viewers share one pick level, read here through their manager. In these tests it is 1 while
// no command is in force.
int ViewerLevel() { return AppGraphicViewerPickParametersMgr::the().GetPickLevel(); }

class PickTest : public NameComboTest {
protected:
    void SetUp() override {
        NameComboTest::SetUp();
        // The application goes to the control that the base fixture has just placed. A test that
        // calls Place again gets a new control and must repeat this call.
        ASSERT_EQ(combo->setApplication(app.get()), S_OK);
    }
    // A click on the cell, as the user gives it.
    void Click() {
        RECT r{};
        ::GetClientRect(grid, &r);
        // Client coordinates of the grid, a third across and half way down: the same point that
        // CellColour samples.
        const LPARAM at = MAKELPARAM(r.right / 3, r.bottom / 2);
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(grid, WM_LBUTTONUP, 0, at);
    }
};

TEST_F(PickTest, APickIsValidatedAndNamedAndARefusedOneEmptiesTheCell) {
    FocusGrid();
    // The cookie is non-zero while the control holds the host's focus and 0 once it has let go, so
    // it tells whether picks can arrive.
    EXPECT_NE(hostsimFocusCookie(), 0u);
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "Pick(object)"}));
    EXPECT_EQ(String(), L"WeldGun_A");
    EXPECT_EQ(HeldId(), "gun_1");

    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    // The validator is exchanged while picking is under way. It rules the next pick without
    // another setFocus.
    ASSERT_EQ(combo->SetTypeValidator(refuse.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("gun_2")));
    // The event fires for the refused pick too, so a sink cannot take Pick as a sign of
    // acceptance; it has to look at the held object. The log still contains the first pick because
    // the recorder was not cleared.
    EXPECT_EQ(Events(), (Seq{"setFocus", "Pick(object)", "Pick(object)"}));
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(HeldId(), "");
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LastErrorText(), "refused pick");
    // Leaving pick mode clears the refused text and lets go of the host's focus.
    ASSERT_EQ(combo->restoreSelection(), S_OK);
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(PickTest, ADisabledControlIgnoresPicksAndANewObjectKindNeverPicks) {
    FocusGrid();
    ASSERT_EQ(combo->EnableWindow(0), S_OK);
    recorder->Clear();
    // True means the host still had a receiver for the pick, so the empty log below shows that the
    // control itself dropped it.
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), Seq{});
    EXPECT_EQ(String(), L"");
    // Leaving pick mode recolours the cell: a disabled one stays grey.
    ASSERT_EQ(combo->restoreSelection(), S_OK);
    EXPECT_EQ(CellColour(), RGB(192, 192, 192));
    // On a disabled control setFocus succeeds without taking the host's focus.
    ASSERT_EQ(combo->setFocus(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);

    ASSERT_EQ(combo->EnableWindow(1), S_OK);
    ASSERT_EQ(combo->setType(0), S_OK);
    // The commanded level and the viewers' level are numbered differently: a command of 3 shows as
    // viewer level 2.
    ASSERT_EQ(combo->put_commandPickLevel(3), S_OK);
    ASSERT_EQ(combo->setFocus(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    EXPECT_EQ(ViewerLevel(), 2);  // the commanded level all the same
    ASSERT_EQ(combo->restoreSelection(), S_OK);
    EXPECT_EQ(ViewerLevel(), 1);
}

TEST_F(PickTest, AClickBackIntoTheControlWhilePickingKeepsTheViewersOwnLevel) {
    ASSERT_EQ(ViewerLevel(), 1);
    ASSERT_EQ(combo->put_commandPickLevel(3), S_OK);
    FocusGrid();
    ASSERT_EQ(ViewerLevel(), 2);
    // Only the Windows focus moves to the frame. The log expected below has no KillFocus between
    // the two setFocus events, and the commanded level stays in force.
    Leave();
    Click();  // the focus was elsewhere: a new setFocus while the command is in force
    EXPECT_EQ(Events(), (Seq{"setFocus", "setFocus"}));
    EXPECT_EQ(ViewerLevel(), 2);
    ASSERT_EQ(combo->restoreSelection(), S_OK);
    // The level to put back is the 1 from before the first focus. Had the second setFocus saved
    // the level it found, 2 would be restored here and the command would outlive the picking.
    EXPECT_EQ(ViewerLevel(), 1);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(PickTest, AFailedControllerCreationIsAnsweredAndRetriedAtTheNextFocus) {
    {
        // The pick controller's class cannot be created until this block ends.
        nameedit::ClassUnavailable gone(CLSID_ZQPickControler);
        ASSERT_EQ(gone.result, S_OK);
        EXPECT_TRUE(FAILED(combo->setFocus()));
        EXPECT_TRUE(FAILED(combo->setFocus()));  // still answered, never success
        // Setting the providers needs the controller as well, so it fails in the same way.
        EXPECT_EQ(combo->SetPickProviders(nullptr), E_FAIL);
        EXPECT_EQ(hostsimFocusCookie(), 0u);
    }
    // The same control recovers with no new set-up: the earlier failures are not remembered.
    EXPECT_EQ(combo->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);
    ASSERT_TRUE(hostsimPick(ApiId("gun_2")));
    EXPECT_EQ(String(), L"WeldGun_B");
}

TEST_F(PickTest, TheHostTakingTheFocusAwayEndsPicking) {
    FocusGrid();
    ASSERT_TRUE(hostsimTakeFocusAway());
    // False: after the host took the focus away nobody receives the pick.
    EXPECT_FALSE(hostsimPick(ApiId("gun_1")));
    ASSERT_EQ(combo->setFocus(), S_OK);
    recorder->Clear();
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    // One pick must give one event. A connection left over from the first focus would report it
    // twice.
    EXPECT_EQ(Events(), (Seq{"Pick(object)"}));  // advised once
    EXPECT_EQ(String(), L"Bracket_L");
}

TEST_F(PickTest, TabLeavesTheControlAndEndsPickingInAModalFrame) {
    constexpr WORD kEditAtom = 0x0081;
    constexpr int kBefore = 1, kAfter = 3;
    struct Case {
        const char* name;
        DWORD style;
        int levelAfter;  // picking ends only within a modal frame
    };
    // Level 1 means that Tab put the viewers' own level back, 2 that the commanded one is still in
    // force.
    for (const Case& c :
         {Case{"modal frame", DS_MODALFRAME | WS_POPUP | WS_CAPTION, 1}, Case{"modeless top-level", WS_POPUP, 2}}) {
        SCOPED_TRACE(c.name);
        DialogTemplate t(c.style | WS_VISIBLE, 240, 120);
        t.Item(kEditAtom, kBefore, WS_TABSTOP | WS_BORDER, 10, 10, 60, 12);
        t.Item(kEditAtom, kAfter, WS_TABSTOP | WS_BORDER, 10, 90, 60, 12);
        const fw::UniqueWindow form(t.CreateModeless(nullptr));
        // The container is moved directly behind the first edit field in the window order, which
        // is also the tab order. Tab from the control must therefore reach kAfter.
        auto where = std::make_unique<AxHost>(kNameComboClsid, form.get(), 0, RECT{10, 30, 210, 56});
        ::SetWindowPos(where->axWindow, ::GetDlgItem(form.get(), kBefore), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Place(std::move(where));
        ASSERT_EQ(combo->setApplication(app.get()), S_OK);
        ASSERT_EQ(combo->put_commandPickLevel(3), S_OK);
        FocusGrid();
        ASSERT_EQ(ViewerLevel(), 2);
        // The key is sent straight to the focused window, so no dialog message loop handles it and
        // the focus has to be moved from within the control.
        KeyDown(VK_TAB);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(form.get(), kAfter));
        EXPECT_EQ(ViewerLevel(), c.levelAfter);
        // Every key reaches ProcessKeys, Tab included.
        const auto log = recorder->Log();
        // The arguments begin with WM_KEYDOWN (256) and VK_TAB (9). Log is used because Events
        // leaves ProcessKeys out.
        EXPECT_NE(std::find(log.begin(), log.end(), "ProcessKeys(256, 9, 1, 0)"), log.end());
        ASSERT_EQ(combo->restoreSelection(), S_OK);
        // The control and its container go before the form does at the end of the pass, since the
        // form is their parent window.
        combo.reset();
        host.reset();
    }
}

}  // namespace
}  // namespace namecombo
