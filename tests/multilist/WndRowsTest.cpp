// The grid window's rows: the description, the layout, appended, placed and deleted
// objects, the listed ids, validation after changes, colours and column state.
#include "MultiListWndSupport.h"

namespace multilist {
namespace {

using WndRows = MultiListWndTest;

TEST_F(WndRows, InitBuildsTheHeaderTheColumnsAndOneNewRowLineOfEveryKind) {
    Init();
    EXPECT_EQ(grid->GetItemsCount(), 0u);
    EXPECT_EQ(grid->GetRowCount(), 1u);
    EXPECT_EQ(grid->GetColumnCount(), 6u);
    EXPECT_EQ(grid->GetObjectColumn(), 1u);
    EXPECT_EQ(grid->GetValueRowCol(0, 2), "Note");
    EXPECT_EQ(grid->GetColWidth(0), 0);
    EXPECT_TRUE(grid->IsCellReadOnly(0, 1));
    // New rows: check boxes ticked, bitmaps blank, static cells not editable.
    EXPECT_EQ(grid->GetValueRowCol(1, 4), "1");
    EXPECT_EQ(grid->LookupStyleRowCol(1, 3).GetControl(), 121);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 4).GetControl(), GX_IDS_CTRL_CHECKBOX);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 5).GetControl(), kZQSpinControlId);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 6).GetControl(), GX_IDS_CTRL_STATIC);
    EXPECT_EQ(grid->GetParam()->GetEnableSelection(), 253);
    // The base colour is the cells' background, not the selection's colour.
    EXPECT_EQ(Interior(1, 2), CZQMultiListWnd::kBaseRowColour);
    EXPECT_NE(grid->GetProperties()->GetColor(GX_COLOR_SELECTION), CZQMultiListWnd::kBaseRowColour);
}

TEST_F(WndRows, InitWithoutADescriptionChangesNothing) {
    EXPECT_FALSE(grid->Init(nullptr));
    Init();
    EXPECT_FALSE(grid->Init(nullptr));
    EXPECT_EQ(grid->GetColumnCount(), 6u);
}

TEST_F(WndRows, AnObjectColumnOfAnotherKindBecomesATextColumn) {
    for (long selection : {0L, 2L}) {
        auto description = Description({{CHECKBOX_COLUMN, "A"}, {TEXT_COLUMN, "B"}, {CHECKBOX_COLUMN, "C"}}, selection);
        ASSERT_TRUE(grid->Init(description.get()));
        tColumnType type = BITMAP_COLUMN;
        EXPECT_TRUE(grid->GetColumnType(ROWCOL(selection) + 1, &type));
        EXPECT_EQ(type, TEXT_COLUMN) << selection;
    }
}

// Without an object column the new-row line's current cell goes |s| - 1 columns right, at
// most to the last column; a selection column past the columns names none.
TEST_F(WndRows, TheSelectionColumnPlacesTheNewRowLinesCurrentCell) {
    const std::vector<Column> five = {
        {TEXT_COLUMN, "1"}, {TEXT_COLUMN, "2"}, {TEXT_COLUMN, "3"}, {TEXT_COLUMN, "4"}, {TEXT_COLUMN, "5"}};
    struct Case {
        long selection;
        ROWCOL objectColumn, currentColumn;
    } cases[] = {{-3, GX_INVALID, 3}, {-9, GX_INVALID, 5}, {-1, GX_INVALID, 1}, {1, 2, 2}, {5, GX_INVALID, 1}};
    for (const Case& c : cases) {
        Init(five, c.selection);
        EXPECT_EQ(grid->GetObjectColumn(), c.objectColumn) << c.selection;
        grid->MoveToNewRow();
        EXPECT_EQ(Current(), At(1u, c.currentColumn)) << c.selection;
    }
}

TEST_F(WndRows, ColumnWidthsShareTheControlsWidth) {
    const int available = kControlWidth - 3 - ::GetSystemMetrics(SM_CXVSCROLL) - 3;
    Init({{TEXT_COLUMN, "Object"}, {TEXT_COLUMN, "Note"}, {CHECKBOX_COLUMN, "C", 300}});
    const int automatic = (available - 19) / 2 - 1;
    EXPECT_EQ(grid->GetColWidth(2), automatic);
    EXPECT_EQ(grid->GetColWidth(3), 19);  // fixed, whatever its width setting
    EXPECT_EQ(grid->GetColWidth(1), automatic + (available - 2 * automatic - 19 - 1));
    RECT window{};
    ::GetWindowRect(grid->GridWnd(), &window);
    EXPECT_EQ(window.right - window.left, kControlWidth);
}

// Any negative width is automatic; explicit widths past the control's leave automatic
// columns 0 wide rather than negative.
TEST_F(WndRows, NegativeWidthsAreAutomaticAndNeverBelowZero) {
    Init({{TEXT_COLUMN, "Object", 40}, {TEXT_COLUMN, "Note", -5}, {TEXT_COLUMN, "Other", -1}});
    EXPECT_EQ(grid->GetColWidth(2), grid->GetColWidth(3));
    EXPECT_GT(grid->GetColWidth(2), 100);
    Init({{TEXT_COLUMN, "Object", 600}, {TEXT_COLUMN, "Note", -5}});
    EXPECT_EQ(grid->GetColWidth(2), 0);
    EXPECT_GE(grid->GetColWidth(1), 0);
    // Without an object column the leftover goes to the first column that is not fixed.
    Init({{BITMAP_COLUMN, "B"}, {TEXT_COLUMN, "Note", 50}}, -1);
    EXPECT_EQ(grid->GetColWidth(1), 19);
    EXPECT_GT(grid->GetColWidth(2), 50);
}

TEST_F(WndRows, AppendObjectsListsEveryAcceptedObjectOnce) {
    Init();
    validator->refused = {"gun_2"};
    EXPECT_TRUE(Append({"part_1", "gun_1", "part_1", "gun_2", "robot_1"}));
    EXPECT_EQ(Rows(), (Seq{"part_1", "gun_1", "robot_1"}));
    EXPECT_EQ(owner.Main(), (Seq{"InsertObject(0,part_1)", "InsertObject(1,gun_1)", "InsertObject(2,robot_1)"}));
    EXPECT_EQ(Text(2, 1), "WeldGun_A");
    EXPECT_TRUE(grid->IsRowValid(1));
    // A fresh new-row line is current, its object cell in the pick colour.
    EXPECT_EQ(Current(), At(4u, 1u));
    EXPECT_EQ(Interior(4, 1), owner.pick);
    EXPECT_EQ(Interior(1, 1), kWhite);
    EXPECT_FALSE(owner.errorShown);
    // Nothing new: false.
    owner.events.clear();
    EXPECT_FALSE(Append({"part_1", "gun_2"}));
    EXPECT_TRUE(owner.Main().empty());
}

TEST_F(WndRows, ObjectsOnSeveralRowsAndAppearancesOfAListedPart) {
    struct Case {
        long multiple, separate;
        Seq rows;
    } cases[] = {
        {0, 0, {"part_1"}},
        {0, 1, {"part_1", "app_1"}},
        {1, 0, {"part_1", "app_1", "part_1"}},
    };
    for (const Case& c : cases) {
        grid->EnableMultipleObj(c.multiple);
        grid->SetConsiderSeparateObjects(c.separate);
        Init();
        Append({"part_1", "app_1", "part_1"});
        EXPECT_EQ(Rows(), c.rows) << c.multiple << c.separate;
    }
}

// The ids go with the rows: a new description lists the same objects again. Disabled
// columns and the switches stay.
TEST_F(WndRows, ReInitForgetsTheListedObjectsAndKeepsTheColumnsState) {
    Init();
    ASSERT_TRUE(Append({"part_1"}));
    grid->EnableColumn(2, false);
    grid->EnableColumn(3, false);
    Init();
    EXPECT_TRUE(Append({"part_1"}));
    EXPECT_EQ(Rows(), (Seq{"part_1"}));
    for (ROWCOL col : {2u, 3u}) {
        EXPECT_TRUE(grid->IsCellReadOnly(2, col)) << col;
        EXPECT_EQ(Interior(2, col), CZQMultiListWnd::kDisabledColumnColour) << col;
    }
    EXPECT_FALSE(grid->IsCellReadOnly(2, 4));
}

// A host's read-only cell, the header and a disabled column keep their state over an append.
TEST_F(WndRows, AppendKeepsTheCellsStates) {
    Init();
    Append({"part_1"});
    grid->SetCellReadOnly(0, 1);
    grid->EnableColumn(6, false);
    Append({"gun_1"});
    EXPECT_TRUE(grid->IsCellReadOnly(1, 2));
    EXPECT_TRUE(grid->IsCellReadOnly(0, 1));
    EXPECT_FALSE(grid->IsCellReadOnly(2, 2));
    for (ROWCOL row = 1; row <= 3; ++row) {
        EXPECT_TRUE(grid->IsCellReadOnly(row, 6)) << row;
        EXPECT_EQ(Interior(row, 6), CZQMultiListWnd::kDisabledColumnColour) << row;
    }
}

TEST_F(WndRows, SetRowObjectReplacesARowsObjectAndRefusesADuplicate) {
    Init();
    Append({"part_1", "gun_1"});
    owner.events.clear();
    EXPECT_TRUE(grid->SetRowObject(1, SceneObject("robot_1").get(), "R1"));
    EXPECT_EQ(owner.Main(), (Seq{"DeleteObject(0,part_1)", "DataChanged(0,0)", "InsertObject(0,robot_1)"}));
    EXPECT_EQ(Rows(), (Seq{"robot_1", "gun_1"}));
    EXPECT_EQ(Text(1, 1), "R1");
    owner.events.clear();
    EXPECT_FALSE(grid->SetRowObject(2, SceneObject("robot_1").get(), "R1"));
    EXPECT_TRUE(owner.Main().empty());
    EXPECT_EQ(Rows(), (Seq{"robot_1", "gun_1"}));
    // The replaced object left the list: it can come back.
    EXPECT_TRUE(grid->SetRowObject(3, SceneObject("part_1").get(), "Bracket_L"));
    EXPECT_EQ(Rows(), (Seq{"robot_1", "gun_1", "part_1"}));
}

TEST_F(WndRows, ReplaceCurrentRowObjectValidatesFirst) {
    Init();
    Append({"part_1"});
    validator->refused = {"gun_2"};
    grid->SetCurrentCell(1, 1);
    EXPECT_FALSE(grid->ReplaceCurrentRowObject(SceneObject("gun_2").get(), "WeldGun_B"));
    EXPECT_TRUE(grid->ReplaceCurrentRowObject(SceneObject("gun_1").get(), "WeldGun_A"));
    EXPECT_EQ(Rows(), (Seq{"gun_1"}));
}

TEST_F(WndRows, DeleteRowSelectsTheRowThatTakesItsPlace) {
    Init();
    Append({"part_1", "gun_1", "robot_1"});
    owner.events.clear();
    grid->DeleteRow(1);
    EXPECT_EQ(owner.Main(), (Seq{"DeleteRow(0)", "DeleteObject(0,part_1)"}));
    EXPECT_EQ(Rows(), (Seq{"gun_1", "robot_1"}));
    EXPECT_TRUE(grid->IsSelectedRowCol(1, 3));
    EXPECT_TRUE(Append({"part_1"}));  // its id left with it
    // The new-row line itself: a fresh one takes its place.
    grid->DeleteRow(grid->GetRowCount());
    EXPECT_EQ(grid->GetItemsCount(), 3u);
    EXPECT_EQ(Text(4, 1), "");
    EXPECT_EQ(Current(), At(4u, 1u));
}

// A sink that empties the list while it hears of a deletion: the window stays within it.
TEST_F(WndRows, ASinkMayChangeTheListInsideTheDeletion) {
    Init();
    Append({"part_1", "gun_1"});
    owner.onEvent = [&](const std::string& e) {
        if (e == "DeleteRow(1)") grid->DeleteRow(1);
    };
    grid->DeleteRow(2);
    owner.onEvent = nullptr;
    EXPECT_LE(grid->GetItemsCount(), 1u);
    EXPECT_GE(grid->GetRowCount(), 1u);
}

// Without a validator every row is valid: no empty error window after a deletion.
TEST_F(WndRows, WithoutAValidatorEveryRowIsValid) {
    Init();
    Append({"part_1", "gun_1"});
    owner.validator.reset();
    std::string error = "stale";
    EXPECT_TRUE(grid->ValidateAllRows(error));
    EXPECT_EQ(error, "");
    owner.errorShown = true;
    grid->DeleteRow(1);
    EXPECT_FALSE(owner.errorShown);
}

TEST_F(WndRows, ARowWhoseObjectIsRefusedAfterADeletionShowsTheValidatorsText) {
    Init();
    Append({"part_1", "gun_1"});
    validator->refused = {"gun_1"};
    grid->DeleteRow(1);
    EXPECT_TRUE(owner.errorShown);
    EXPECT_EQ(owner.errorText, "refused gun_1");
}

// With several objects allowed there is no id set; the rows are scanned for the object.
TEST_F(WndRows, SelectObjectRowFindsEveryRowOfTheObject) {
    for (long multiple : {0L, 1L}) {
        grid->EnableMultipleObj(multiple);
        Init();
        Append({"part_1", "gun_1", "part_1"});
        grid->ClearSelection();
        EXPECT_TRUE(grid->SelectObjectRow(SceneObject("part_1").get())) << multiple;
        EXPECT_TRUE(grid->IsSelectedRowCol(1, 2)) << multiple;
        EXPECT_FALSE(grid->IsSelectedRowCol(2, 2)) << multiple;
        EXPECT_EQ(grid->IsSelectedRowCol(3, 2), multiple != 0) << multiple;
        EXPECT_FALSE(grid->SelectObjectRow(SceneObject("robot_1").get())) << multiple;
    }
}

TEST_F(WndRows, ADisabledColumnIsGreyForEveryRowAndStaysGreyOverRecolouring) {
    Init();
    Append({"part_1"});
    grid->EnableColumn(2, false);
    Append({"gun_1"});
    grid->SetRowsColor(RGB(1, 2, 3));
    for (ROWCOL row = 1; row <= 3; ++row) {
        EXPECT_EQ(Interior(row, 2), CZQMultiListWnd::kDisabledColumnColour) << row;
        EXPECT_FALSE(grid->LookupStyleRowCol(row, 2).GetEnabled()) << row;
        EXPECT_EQ(Interior(row, 3), RGB(1, 2, 3)) << row;
    }
    EXPECT_EQ(grid->GetProperties()->GetColor(GX_COLOR_BACKGROUND), RGB(1, 2, 3));
    grid->EnableColumn(2, true);
    EXPECT_EQ(Interior(2, 2), kWhite);
    EXPECT_FALSE(grid->IsCellReadOnly(2, 2));
    // Outside the list nothing changes.
    grid->EnableColumn(7, false);
    grid->SetCellDisabled(5, 0);
    grid->SetCellReadOnly(0, 6);
    EXPECT_FALSE(grid->IsCellReadOnly(1, 1));
}

// Only the highlighted cell carries a colour of its own: the previous one goes back.
TEST_F(WndRows, TheHighlightFollowsTheCurrentRow) {
    Init();
    Append({"part_1", "gun_1"});
    grid->SetCurrentCell(1, 2);
    EXPECT_EQ(Interior(1, 1), owner.pick);
    EXPECT_EQ(Interior(3, 1), kWhite);
    grid->MarkObjectCellInvalid(2);
    EXPECT_EQ(Interior(2, 1), CZQMultiListWnd::kInvalidCellColour);
    grid->SetCurrentCell(3, 2);
    EXPECT_EQ(Interior(3, 1), owner.pick);
    EXPECT_EQ(Interior(1, 1), kWhite);
    EXPECT_EQ(Interior(2, 1), kWhite);
    // A disabled owner highlights nothing.
    owner.disabled = true;
    grid->SetRowsColor(kDisabledGrey);
    grid->SetCurrentCell(1, 2);
    EXPECT_EQ(Interior(1, 1), kDisabledGrey);
}

TEST_F(WndRows, EnableAllCellsLocksEveryRowAndTheRowsAddedLater) {
    Init();
    Append({"part_1"});
    grid->EnableAllCells(false);
    owner.disabled = true;
    grid->SetRowObject(grid->GetRowCount(), SceneObject("gun_1").get(), "WeldGun_A");
    for (ROWCOL row = 1; row <= 3; ++row) {
        EXPECT_TRUE(grid->IsCellReadOnly(row, 2)) << row;
        EXPECT_FALSE(grid->LookupStyleRowCol(row, 1).GetEnabled()) << row;
    }
    grid->EnableAllCells(true);
    owner.disabled = false;
    EXPECT_FALSE(grid->IsCellReadOnly(3, 1));
    EXPECT_TRUE(grid->LookupStyleRowCol(3, 1).GetEnabled());
}

TEST_F(WndRows, TheAgentsMessageIsAnsweredByTheGrid) {
    const UINT agent = ::RegisterWindowMessageA("WR_ST_SVC_MSG_STR");
    EXPECT_EQ(::SendMessageA(grid->GridWnd(), agent, 0, 0), 0);
}

}  // namespace
}  // namespace multilist
