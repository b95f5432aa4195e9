// The grid window under the user's hands: typed names committed or refused, keys, clicks,
// check boxes and the row selection, with real messages to the grid and its editor.
#include <algorithm>

#include "MultiListWndSupport.h"
#include "resources/resource.h"
#include "support/Clipboard.h"
#include "validators/ValidatorText.h"

namespace multilist {
namespace {

constexpr ROWCOL kNote = 2, kCheck = 4, kCoordinate = 5, kStatic = 6;

class WndEditing : public MultiListWndTest {
protected:
    // The log without selection changes and the button-down focus work.
    Seq Keys() const {
        Seq keys;
        for (const auto& e : owner.events)
            if (e.rfind("SelectionChanged", 0) != 0 && e != "setFocus") keys.push_back(e);
        return keys;
    }
    int Count(const std::string& event) const {
        return int(std::count(owner.events.begin(), owner.events.end(), event));
    }
    std::vector<ROWCOL> Selected() const { return grid->GetSelectedRowList(); }
    void Char(UINT ch) { ::SendMessageA(::GetFocus(), WM_CHAR, ch, 1); }
    // Space down, its character and up, on the cell made current first.
    void PressSpace(ROWCOL row, ROWCOL col) {
        Focus(row, col);
        KeyDown(VK_SPACE);
        Char(' ');
        KeyUp(VK_SPACE);
    }
};

// The commit adds the fresh new-row line inside the kit's end of edit; the kit runs no
// second end of edit for that move.
TEST_F(WndEditing, ATypedNameOnTheNewRowLineInsertsItsObjectOnce) {
    Init();
    Focus(1, 1);
    Type("Bracket_L");
    Key(VK_RETURN);
    EXPECT_EQ(Count("InsertObject(0,part_1)"), 1);
    EXPECT_EQ(Count("DataChanged(0,0)"), 1);
    EXPECT_EQ(Rows(), (Seq{"part_1"}));
    EXPECT_TRUE(grid->IsRowValid(1));
    EXPECT_EQ(Text(1, 1), "Bracket_L");
    EXPECT_EQ(Current(), At(2, 1));
    EXPECT_TRUE(grid->IsActiveCurrentCell());
    // Listed now: typed again it is refused with its message.
    Type("Bracket_L");
    Key(VK_RETURN);
    EXPECT_EQ(Rows(), (Seq{"part_1"}));
    EXPECT_EQ(owner.errorText, zq::MessageWithName(IDS_ALREADY_IN_LIST, "Bracket_L"));
    EXPECT_EQ(Interior(2, 1), CZQMultiListWnd::kInvalidCellColour);
    EXPECT_EQ(Current(), At(2, 1));  // an invalid, changed name keeps the editor open
}

// A sink that deletes the row it hears of while the name is committed: the list stays whole.
TEST_F(WndEditing, ASinkMayDeleteTheRowItHearsOfDuringTheCommit) {
    Init();
    owner.onEvent = [&](const std::string& e) {
        if (e == "InsertObject(0,part_1)") grid->DeleteRow(1);
    };
    Focus(1, 1);
    Type("Bracket_L");
    Key(VK_RETURN);
    owner.onEvent = nullptr;
    EXPECT_EQ(grid->GetItemsCount(), 0u);
    EXPECT_EQ(Text(grid->GetRowCount(), 1), "");
    EXPECT_TRUE(Append({"part_1"}));  // its id left with the row
}

TEST_F(WndEditing, ARefusedNameKeepsTheCellAndMarksTheRow) {
    Init();
    Append({"part_1"});
    Focus(1, 1);
    Type("Nothing");
    EXPECT_TRUE(owner.Has("DeleteObject(0,part_1)"));
    EXPECT_TRUE(owner.Has("TypeInvalid(0,0)"));
    EXPECT_EQ(owner.errorText, "refused Nothing");
    KeyDown(VK_DOWN);
    EXPECT_EQ(Current(), At(1, 1));
    EXPECT_EQ(Interior(1, 1), CZQMultiListWnd::kInvalidCellColour);
    EXPECT_FALSE(grid->GetRowObject(1));
    EXPECT_FALSE(owner.Has("InsertObject(0,part_1)"));
    // Committed as it stands (the control's end of the active edit): invalid, still a change.
    owner.events.clear();
    grid->OnEndEditing(1, 1);
    EXPECT_FALSE(grid->IsRowValid(1));
    EXPECT_EQ(owner.Main(), (Seq{"DataChanged(0,0)"}));
}

// A point is typed like any character: into texts, and into coordinate cells where it is
// the user's separator.
TEST_F(WndEditing, APointReachesTheCell) {
    Init();
    const std::string number = "12" + grid->GetDecimalSeparator() + "5";
    for (auto [col, text] : {std::pair{kCoordinate, number}, std::pair{kNote, std::string("a.b.")}}) {
        Focus(1, col);
        Type(text);
        Key(VK_RETURN);
        EXPECT_EQ(grid->GetValueRowCol(1, col), text) << col;
    }
}

TEST_F(WndEditing, DeleteReleasedOnAnObjectRowDeletesIt) {
    Init();
    Append({"part_1", "gun_1", "robot_1"});
    Focus(2, kNote);
    Key(VK_DELETE);
    EXPECT_EQ(Keys(), (Seq{"ProcessKeys(256,46)", "DeleteRow(1)", "DeleteObject(1,gun_1)", "RowHasBeenDeleted(1)",
                           "ProcessKeys(257,46)"}));
    EXPECT_EQ(Rows(), (Seq{"part_1", "robot_1"}));
    EXPECT_EQ(Current(), At(2, 1));
    EXPECT_FALSE(grid->IsActiveCurrentCell());
}

// Inside an editor Delete deletes characters; on the new-row line there is no row to delete.
TEST_F(WndEditing, DeleteDeletesNoRowInAnEditorOrOnTheNewRowLine) {
    Init();
    Append({"part_1", "gun_1"});
    Focus(1, kNote);
    Type("ab");
    Key(VK_DELETE);
    Focus(3, kNote);
    Key(VK_DELETE);
    EXPECT_EQ(Rows(), (Seq{"part_1", "gun_1"}));
    EXPECT_FALSE(owner.Has("DeleteRow(2)"));
    EXPECT_FALSE(owner.Has("RowHasBeenDeleted(2)"));
    EXPECT_EQ(Keys(), (Seq{"ProcessKeys(256,46)", "ProcessKeys(257,46)"}));
}

TEST_F(WndEditing, PasteCutAndUndoKeysOnlyReportTheKey) {
    Init();
    Append({"part_1"});
    ASSERT_TRUE(zqtest::PutOnClipboard(grid->GridWnd(), L"pasted"));
    Focus(1, kNote);
    for (UINT ch : {22u, 24u, 26u}) Char(ch);
    EXPECT_EQ(Keys(), (Seq{"ProcessKeys(258,22)", "ProcessKeys(258,24)", "ProcessKeys(258,26)"}));
    EXPECT_EQ(Text(1, kNote), "");
    EXPECT_FALSE(grid->IsActiveCurrentCell());
}

// NewRow: Right released on the last cell of the new-row line, where it went down.
TEST_F(WndEditing, RightFromTheLastCellOfTheNewRowLineAsksForANewRow) {
    Init();
    Append({"part_1"});
    Focus(2, kStatic - 1);
    Key(VK_RIGHT);  // onto the last cell: a move, no NewRow
    EXPECT_EQ(Current(), At(2, kStatic));
    EXPECT_FALSE(owner.Has("NewRow"));
    owner.events.clear();
    Key(VK_RIGHT);
    EXPECT_EQ(Keys(), (Seq{"ProcessKeys(256,39)", "NewRow", "ProcessKeys(257,39)"}));
    // The last cell of an object row is no new row.
    Focus(1, kStatic);
    Key(VK_RIGHT);
    EXPECT_FALSE(owner.Has("NewRow"));
}

TEST_F(WndEditing, ACheckBoxTogglesOncePerClickAndPerSpace) {
    Init();
    Append({"part_1"});
    long value = -1;
    Click(1, kCheck);
    EXPECT_TRUE(grid->GetCheckBoxValue(1, kCheck, &value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Count("DataChanged(0,3)"), 1);
    PressSpace(1, kCheck);
    EXPECT_TRUE(grid->GetCheckBoxValue(1, kCheck, &value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Count("DataChanged(0,3)"), 1);
    // A read-only check box refuses both, and reports nothing.
    grid->SetCellReadOnly(0, long(kCheck) - 1);
    owner.events.clear();
    Click(1, kCheck);
    EXPECT_FALSE(owner.Has("DataChanged(0,3)"));
    PressSpace(1, kCheck);
    EXPECT_FALSE(owner.Has("DataChanged(0,3)"));
    EXPECT_TRUE(grid->GetCheckBoxValue(1, kCheck, &value));
    EXPECT_EQ(value, 1);
}

TEST_F(WndEditing, AClickOnACoordinateCellReportsAChange) {
    Init();
    Append({"part_1"});
    Click(1, kCoordinate);
    EXPECT_EQ(Count("DataChanged(0,4)"), 1);
    EXPECT_TRUE(owner.Has("setFocus"));
}

TEST_F(WndEditing, ClicksAddRowsWithMultiSelectionAndReplaceThemWithout) {
    Init();
    Append({"part_1", "gun_1", "robot_1"});
    Click(1, kNote);
    Click(3, kNote);
    Click(3, kNote);
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{1, 3}));
    EXPECT_EQ(grid->GetParam()->GetRangeList()->GetCount(), 2u);
    EXPECT_TRUE(owner.Has("SelectionChanged(2,1,2,1)"));
    grid->EnableMultiSelection(0);
    Click(2, kNote);
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{2}));
}

TEST_F(WndEditing, ADisabledListsArrowsMoveTheRowSelectionWithinTheList) {
    Init();
    Append({"part_1", "gun_1"});
    owner.disabled = true;
    Focus(1, kNote);
    grid->SelectRow(1, 1, false);
    Key(VK_UP);
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{1}));
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{2}));
    grid->SelectRow(3, 1, false);
    Focus(3, kNote);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{3}));
}

// The kit reports no header clicks: a disabled list selects no header row for one.
TEST_F(WndEditing, AClickOnTheHeaderOfADisabledListSelectsNoHeaderRow) {
    Init();
    Append({"part_1", "gun_1"});
    owner.disabled = true;
    grid->SelectRow(2, 1, false);
    owner.events.clear();
    ClickAt(CellPoint(0, kNote));
    for (const auto& e : owner.events) EXPECT_EQ(e.find("(-1"), std::string::npos) << e;
    EXPECT_TRUE(owner.Has("SelectionChanged(1,0,1,0)"));
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{2}));
}

// Tab is the grid's always, and takes the focus out of the control to the form's next item.
TEST_F(WndEditing, TabLeavesTheControl) {
    Init();
    Append({"part_1"});
    Focus(1, kNote);
    MSG tab{grid->GridWnd(), WM_KEYDOWN, VK_TAB, 1};
    EXPECT_TRUE(::SendMessageA(grid->GridWnd(), WM_GETDLGCODE, VK_TAB, LPARAM(&tab)) & DLGC_WANTTAB);
    KeyDown(VK_TAB);
    EXPECT_EQ(::GetFocus(), button);
    EXPECT_EQ(Current(), At(1, kNote));
}

TEST_F(WndEditing, InsertEnterAndDoubleClick) {
    Init();
    Append({"part_1", "gun_1"});
    Focus(1, kNote);
    Key(VK_INSERT);
    EXPECT_EQ(Keys(), (Seq{"ProcessKeys(256,45)", "InsertRow", "ProcessKeys(257,45)"}));
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{1}));
    // Enter goes down a row with the editor open there.
    Key(VK_RETURN);
    EXPECT_EQ(Current(), At(2, kNote));
    EXPECT_TRUE(grid->IsActiveCurrentCell());
    EXPECT_EQ(Selected(), (std::vector<ROWCOL>{2}));
    const POINT p = CellPoint(1, kNote);
    ::SendMessageA(grid->GridWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(owner.Has("DoubleClick(0,1)"));
}

}  // namespace
}  // namespace multilist
