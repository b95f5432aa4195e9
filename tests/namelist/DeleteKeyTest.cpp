// The Delete key: a row not being edited goes; the input row stays; selected rows go,
// the last first.
#include "NameListSupport.h"

namespace namelist {
namespace {

class DeleteKeyTest : public NameListTest {
protected:
    void SetUp() override {
        NameListTest::SetUp();
        for (const wchar_t* name : {L"R1", L"WeldGun_A", L"WeldGun_B", L"Bracket_L"})
            ASSERT_EQ(list->InsertString(Count() + 1, fw::Bstr(name).get()), S_OK);
        ASSERT_EQ(Count(), 4);
    }
};

TEST_F(DeleteKeyTest, TheKeyRemovesTheCurrentDataRow) {
    Click(2);
    ClearEvents();
    Key(VK_DELETE);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1", L"WeldGun_B", L"Bracket_L"}));
    EXPECT_EQ(Events(), (Seq{"OnDataChanged"}));
    // The next row moved up into its place and is current: the key goes on.
    Key(VK_DELETE);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1", L"Bracket_L"}));
    EXPECT_EQ(ObjectId(2), "part_1");
}

TEST_F(DeleteKeyTest, OnTheInputRowTheKeyRemovesNothing) {
    Click(5);
    ClearEvents();
    Key(VK_DELETE);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Events(), Seq{});
}

TEST_F(DeleteKeyTest, SelectedRowsAreAllRemoved) {
    Press(1);
    DragTo(3);
    Release(3);
    ClearEvents();
    Key(VK_DELETE);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Bracket_L"}));
    EXPECT_EQ(Events(), (Seq{"OnDataChanged", "OnDataChanged", "OnDataChanged"}));
    EXPECT_EQ(ObjectId(1), "part_1");
}

}  // namespace
}  // namespace namelist
