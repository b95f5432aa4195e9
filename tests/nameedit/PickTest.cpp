// Picks in the host's viewers through the pick controller and the host's focus manager,
// the viewers' pick level, the disabled control, Tab out of the control.
#include "NameEditSupport.h"

#include <olectl.h>

namespace nameedit {
namespace {

int ViewerLevel() { return AppGraphicViewerPickParametersMgr::the().GetPickLevel(); }

class PickTest : public NameEditTest {
protected:
    void SetUp() override {
        NameEditTest::SetUp();
        ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    }
};

TEST_F(PickTest, APickReachesTheControlIsValidatedAndNamed) {
    FocusGrid();
    EXPECT_NE(hostsimFocusCookie(), 0u);                             // the controller holds the host's selection focus
    EXPECT_EQ(hostsimCallCount("IHostOptions::GetColorByName"), 1);  // the pick-field colour
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "Pick(object)"}));
    EXPECT_EQ(String(), L"WeldGun_A");
    EXPECT_EQ(HeldId(), "gun_1");

    // A transient object is dropped by the controller: nothing reaches the control.
    ASSERT_TRUE(hostsimSetPersistent(ApiId("part_2"), false));
    ASSERT_TRUE(hostsimPick(ApiId("part_2")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "Pick(object)"}));
    EXPECT_EQ(String(), L"WeldGun_A");
}

TEST_F(PickTest, ARefusedPickEmptiesTheCellAndShowsTheValidatorsText) {
    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(edit->SetTypeValidator(refuse.get()), S_OK);
    FocusGrid();
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "Pick(object)"}));
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(HeldId(), "");
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LastErrorText(), "refused pick");
}

TEST_F(PickTest, ADisabledControlIsReadOnlyGreyAndIgnoresPicks) {
    FocusGrid();
    ASSERT_EQ(edit->EnableWindow(0), S_OK);
    long enabled = -1;
    EXPECT_EQ(edit->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    recorder->Clear();

    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    Type("R1");
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(HeldId(), "");
    EXPECT_EQ(Events(), Seq{});

    Leave();  // the cell's editor closes: the cell itself shows
    ::UpdateWindow(grid);
    const HDC dc = ::GetDC(grid);
    RECT client{};
    ::GetClientRect(grid, &client);
    EXPECT_EQ(::GetPixel(dc, client.right / 2, client.bottom / 2), RGB(192, 192, 192));
    ::ReleaseDC(grid, dc);

    // Focus while disabled does not start picking.
    ASSERT_EQ(edit->restoreSelection(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    ASSERT_EQ(edit->setFocus(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(PickTest, EverySetCursorReachesThePickController) {
    PICTDESC desc{sizeof desc, PICTYPE_ICON};
    desc.icon.hicon = ::LoadIconA(nullptr, IDI_APPLICATION);
    fw::ComPtr<IPicture> picture;
    ASSERT_EQ(::OleCreatePictureIndirect(&desc, IID_IPicture, FALSE, picture.put_void()), S_OK);
    hostsimClearCallLog();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(edit->setCursor(picture.get()), S_OK);
    // The controller sets its own cursor once when it is made, then each picture given.
    EXPECT_EQ(hostsimCallCount("IPickProviderList::SetCursor"), 4);
}

TEST_F(PickTest, TheCommandedPickLevelIsAppliedAndRestoredAlsoAfterASecondSetFocus) {
    ASSERT_EQ(ViewerLevel(), 1);
    ASSERT_EQ(edit->put_commandPickLevel(3), S_OK);
    ASSERT_EQ(edit->setFocus(), S_OK);
    EXPECT_EQ(ViewerLevel(), 2);
    ASSERT_EQ(edit->setFocus(), S_OK);  // reads no level of its own back
    EXPECT_EQ(ViewerLevel(), 2);
    ASSERT_EQ(edit->restoreSelection(), S_OK);
    EXPECT_EQ(ViewerLevel(), 1);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(PickTest, TheHostTakingTheFocusAwayEndsPickingUntilTheNextFocus) {
    ASSERT_EQ(edit->put_commandPickLevel(3), S_OK);
    FocusGrid();
    ASSERT_TRUE(hostsimTakeFocusAway());
    EXPECT_EQ(ViewerLevel(), 1);
    EXPECT_FALSE(hostsimPick(ApiId("gun_1")));  // nobody holds the focus

    // Picking again after a new focus: advised once, so one Pick per pick.
    ASSERT_EQ(edit->setFocus(), S_OK);
    EXPECT_EQ(ViewerLevel(), 2);
    recorder->Clear();
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    EXPECT_EQ(Events(), (Seq{"Pick(object)"}));
    EXPECT_EQ(String(), L"Bracket_L");
}

TEST_F(PickTest, TabLeavesTheControlAndEndsPickingInAModalFrame) {
    struct Case {
        const char* name;
        DWORD style;
        int levelAfter;  // picking ends only within a modal frame
    };
    for (const Case& c :
         {Case{"modal frame", DS_MODALFRAME | WS_POPUP | WS_CAPTION, 1}, Case{"modeless top-level", WS_POPUP, 2}}) {
        SCOPED_TRACE(c.name);
        Remove();
        EditInDialog form(c.style);
        Place(form.Host());
        ASSERT_EQ(edit->setApplication(app.get()), S_OK);
        ASSERT_EQ(edit->put_commandPickLevel(3), S_OK);
        FocusGrid();
        ASSERT_EQ(ViewerLevel(), 2);
        KeyDown(VK_TAB);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(form.dialog.get(), EditInDialog::kAfter));
        EXPECT_EQ(ViewerLevel(), c.levelAfter);
        ASSERT_EQ(edit->restoreSelection(), S_OK);
        Remove();
    }
}

}  // namespace
}  // namespace nameedit
