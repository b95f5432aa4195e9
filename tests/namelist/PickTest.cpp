// Picks in the host's viewers through the pick controller and the host's focus manager:
// one and several objects, duplicates, a disabled list, a controller that cannot be made,
// the viewers' pick level.
#include "NameListSupport.h"

namespace namelist {
namespace {

class PickTest : public NameListTest {
protected:
    void SetUp() override {
        NameListTest::SetUp();
        ASSERT_EQ(list->setApplication(app.get()), S_OK);
    }
};

TEST_F(PickTest, APickedObjectFillsTheInputRow) {
    ASSERT_EQ(list->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);  // the controller holds the host's selection focus
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"OnPicked(object)", "OnDataChanged"}));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_A"}));
    EXPECT_EQ(ObjectId(1), "gun_1");
    EXPECT_EQ(DataValid(), 1);
}

TEST_F(PickTest, ASelectionOfTwoObjectsFillsTwoRowsAndLeavesTheInputRowCurrent) {
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_TRUE(hostsimPickSeveral({ApiId("gun_1"), ApiId("robot_1")}));
    EXPECT_EQ(Events(), (Seq{"OnPicked(object)", "OnDataChanged"}));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_A", L"R1"}));
    EXPECT_EQ(ObjectId(2), "robot_1");
    // The next pick goes to the input row.
    ASSERT_TRUE(hostsimPick(ApiId("gun_2")));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_A", L"R1", L"WeldGun_B"}));
}

TEST_F(PickTest, AnObjectAlreadyListedIsNotAddedAgain) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"WeldGun_A").get()), S_OK);
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"OnPicked(object)", "OnDataChanged"}));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_A"}));
}

TEST_F(PickTest, ADisabledListIgnoresPicks) {
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_EQ(list->EnableWindow(0), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), Seq{});
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(DataValid(), 0);
}

// Without a controller nothing waits for a pick, and the list says so; it tries again.
TEST_F(PickTest, AControllerThatCannotBeMadeIsReportedAndTriedAgain) {
    host.reset();
    list.reset();
    {
        ClassUnavailable gone(CLSID_ZQPickControler);
        ASSERT_EQ(gone.result, S_OK);
        host = std::make_unique<AxHost>(kNameListClsid);
        ASSERT_EQ(host->created, S_OK);
        ASSERT_EQ(host->control->QueryInterface(IID_IZQNameList, list.put_void()), S_OK);
        ASSERT_EQ(list->setApplication(app.get()), S_OK);
        EXPECT_TRUE(FAILED(list->setFocus()));
        EXPECT_EQ(hostsimFocusCookie(), 0u);
    }
    EXPECT_EQ(list->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);
}

TEST_F(PickTest, TheHostTakingTheFocusEndsPickModeAndTheNextFocusStartsIt) {
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_TRUE(hostsimTakeFocusAway());
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    EXPECT_FALSE(hostsimPick(ApiId("gun_1")));
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_A"}));
}

// One click gives setFocus twice (button down and click); the viewers' own level still
// comes back when the list lets go.
TEST_F(PickTest, OneClickThenRestoreSelectionGivesTheViewersTheirLevelBack) {
    const int own = AppGraphicViewerPickParametersMgr::the().GetPickLevel();
    const long commanded = own == 2 ? 1 : 3;  // control numbering: 3 is host level 2
    ASSERT_EQ(list->put_commandPickLevel(commanded), S_OK);
    Click(1);
    EXPECT_NE(AppGraphicViewerPickParametersMgr::the().GetPickLevel(), own);
    ASSERT_EQ(list->restoreSelection(), S_OK);
    EXPECT_EQ(AppGraphicViewerPickParametersMgr::the().GetPickLevel(), own);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

}  // namespace
}  // namespace namelist
