// Picks in the host's viewers through the pick controller, and the list's selection mirrored
// into the host's current selection.
#include <algorithm>
#include <utility>

#include "MultiListSupport.h"

namespace multilist {
namespace {

class PickTest : public MultiListTest {
protected:
    void SetUp() override {
        MultiListTest::SetUp();
        ASSERT_EQ(list->setApplication(app.get()), S_OK);
        InitEveryKind();
    }
    std::vector<std::string> HostSelection() {
        std::vector<ApiId> ids;
        EXPECT_TRUE(CApSelWrapper::the().getCurrentSelection(app.get(), ids));
        std::vector<std::string> text;
        for (const ApiId& id : ids) text.push_back(id.id());
        return text;
    }
    void SetHostSelection(std::initializer_list<const char*> ids) {
        std::vector<ApiId> selection;
        for (const char* id : ids) selection.push_back(ApiId(id));
        ASSERT_TRUE(CApSelWrapper::the().setCurrentSelection(app.get(), selection));
    }
};

TEST_F(PickTest, APickOnTheNewRowLineAppendsEveryAcceptedUnlistedObject) {
    ASSERT_EQ(Append("robot_1"), 1);
    ASSERT_EQ(list->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);
    ClearEvents();
    // robot_1 is listed already; the database is no object the default validator takes.
    ASSERT_TRUE(hostsimPickSeveral({ApiId("gun_1"), ApiId("robot_1"), ApiId("gun_2")}));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"robot_1", "gun_1", "gun_2"}));
    EXPECT_EQ(Events(), (Seq{"InsertObject(1, gun_1)", "InsertObject(2, gun_2)", "Pick(object)"}));
    // The new-row line stays current: the next pick goes there too.
    ClearEvents();
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"robot_1", "gun_1", "gun_2", "part_1"}));
    EXPECT_EQ(Events(), (Seq{"InsertObject(3, part_1)", "Pick(object)"}));
}

TEST_F(PickTest, APickOnAnObjectRowReplacesItsObjectWithTheFirstAcceptedOne) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_EQ(list->SetCurrentCell(0, kObjectCol), S_OK);
    ClearEvents();
    // robot_1 is listed: the first that can be placed is gun_2.
    ASSERT_TRUE(hostsimPickSeveral({ApiId("robot_1"), ApiId("gun_2"), ApiId("part_1")}));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_2", "robot_1"}));
    EXPECT_EQ(Events(), (Seq{"DeleteObject(0, gun_1)", "DataChanged(0, 0)", "InsertObject(0, gun_2)", "Pick(object)"}));
    // Nothing that can be placed: the Pick event all the same.
    ClearEvents();
    ASSERT_TRUE(hostsimPick(ApiId("robot_1")));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_2", "robot_1"}));
    EXPECT_EQ(Events(), (Seq{"Pick(object)"}));
}

TEST_F(PickTest, ADisabledListIgnoresPicks) {
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_EQ(list->EnableWindow(0), S_OK);
    ClearEvents();
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Events(), Seq{});
}

TEST_F(PickTest, TheHostTakingTheFocusEndsPickModeAndTheNextFocusStartsIt) {
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_TRUE(hostsimTakeFocusAway());
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    EXPECT_FALSE(hostsimPick(ApiId("gun_1")));
    ASSERT_EQ(list->setFocus(), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_1"}));
}

// The selection mirrored while switched on, and the host's own given back at the end.
TEST_F(PickTest, TheSelectedRowsBecomeTheHostsSelectionAndItsOwnComesBack) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1", "gun_2"}).get()), S_OK);
    SetHostSelection({"part_2"});
    ASSERT_EQ(list->SetChangeGeneralSelection(1), S_OK);
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"part_2"}));
    ASSERT_EQ(list->SetSelectedObjects(Collection({"robot_1", "gun_2"}).get()), S_OK);
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"robot_1", "gun_2"}));
    // Switched on again: what the host had at the first switch is kept.
    ASSERT_EQ(list->SetChangeGeneralSelection(1), S_OK);
    list.reset();
    host.reset();
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"part_2"}));
}

TEST_F(PickTest, WithoutMirroringOrApplicationTheHostsSelectionIsLeftAlone) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    SetHostSelection({"part_2"});
    ASSERT_EQ(list->SetSelectedObjects(Collection({"robot_1"}).get()), S_OK);
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"part_2"}));
    ASSERT_EQ(list->setApplication(nullptr), S_OK);
    ASSERT_EQ(list->SetChangeGeneralSelection(1), S_OK);
    ASSERT_EQ(list->SetSelectedObjects(Collection({"gun_1"}).get()), S_OK);
    list.reset();
    host.reset();
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"part_2"}));
}

// An object that leaves a row that stays (its name edited): the host gets the selected
// row's object, not the one of the row under it.
TEST_F(PickTest, EditingASelectedObjectMirrorsTheSelectedRow) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    ASSERT_EQ(list->SetChangeGeneralSelection(1), S_OK);
    ASSERT_EQ(list->SetCurrentCell(0, kObjectCol), S_OK);
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"gun_1"}));
    ::SetFocus(grid);
    ClearEvents();
    hostsimClearCallLog();
    Type("x");
    EXPECT_EQ(Events(), (Seq{"DeleteObject(0, gun_1)", "TypeInvalid(0, 0)"}));
    EXPECT_EQ(hostsimCallCount("CApSelWrapper::setCurrentSelection"), 1);
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"gun_1"}));
    EXPECT_TRUE(ErrorShown());
}

// The host replaces the selected row's object: the host gets the new object of that row.
TEST_F(PickTest, ReplacingASelectedObjectMirrorsTheSelectedRow) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    ASSERT_EQ(list->SetChangeGeneralSelection(1), S_OK);
    ASSERT_EQ(list->SetCurrentCell(0, kObjectCol), S_OK);
    long rc = 0;
    ASSERT_EQ(list->SetObject(0, SceneObject("gun_2").get(), &rc), S_OK);
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(HostSelection(), (std::vector<std::string>{"gun_2"}));
}

// A sink that deletes the edited row while its object leaves: the row that moved up keeps
// its own object.
TEST_F(PickTest, ASinkDeletingTheEditedRowLeavesTheNextRowAlone) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    ASSERT_EQ(list->SetCurrentCell(0, kObjectCol), S_OK);
    ::SetFocus(grid);
    bool deleted = false;  // the deletion fires DeleteObject again
    recorder->On(10, [&] {
        if (!std::exchange(deleted, true)) EXPECT_EQ(list->DeleteRow(0), S_OK);
    });
    Type("x");
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"robot_1"}));
    EXPECT_EQ(Append("gun_1"), 1);  // it left the list with its row
}

// A typed name already listed is refused with the list's own text.
TEST_F(PickTest, ATypedNameAlreadyListedIsRefused) {
    ASSERT_EQ(Append("robot_1"), 1);
    ASSERT_EQ(list->SetCurrentCell(1, kObjectCol), S_OK);
    ::SetFocus(grid);
    ClearEvents();
    Type("R1");
    const Seq events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "TypeInvalid(1, 0)");
    EXPECT_EQ(std::count(events.begin(), events.end(), "TypeValid(1, 0)"), 0);
    EXPECT_EQ(LastErrorText(), fw::ToNarrow(L"R1 已属于该列表"));
    EXPECT_TRUE(ErrorShown());
    ::SendMessageA(::GetFocus(), WM_CHAR, VK_BACK, 1);
    ::SendMessageA(::GetFocus(), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(Events().back(), "TypeValid(1, 0)");  // empty: nothing to refuse
    EXPECT_FALSE(ErrorShown());
}

}  // namespace
}  // namespace multilist
