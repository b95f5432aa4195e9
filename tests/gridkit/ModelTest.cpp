// Styles, user attributes, ranges, selection and out-of-range answers.
#include "GridFixture.h"

#include "gridkit/CGXUserAttribute.h"

#include <clocale>

using Model = GridFixture;

// Each attribute is looked up by itself through the levels. Cell (3,2) takes its text colour from
// the cell, its alignment from column 2, because neither the cell nor row 3 sets one, and its
// interior from the standard style.
TEST_F(Model, StylesCascadeCellRowColumnStandard) {
    grid.ChangeStandardStyle(
        CGXStyle().SetTextColor(RGB(1, 1, 1)).SetInterior(RGB(9, 9, 9)).SetFont(CGXFont().SetFaceName("Arial")));
    grid.SetStyleRange(CGXRange().SetCols(2), CGXStyle().SetTextColor(RGB(2, 2, 2)).SetHorizontalAlignment(DT_RIGHT));
    grid.SetStyleRange(CGXRange().SetRows(3), CGXStyle().SetTextColor(RGB(3, 3, 3)));
    grid.SetStyleRange(CGXRange(3, 2), CGXStyle().SetTextColor(RGB(4, 4, 4)).SetFont(CGXFont().SetSize(12)));

    struct Case {
        ROWCOL r, c;
        COLORREF text;
        DWORD align;
    };
    // DT_LEFT is expected in column 1 because no level sets an alignment there.
    for (const Case& k : {Case{1, 1, RGB(1, 1, 1), DT_LEFT}, Case{1, 2, RGB(2, 2, 2), DT_RIGHT},
                          Case{3, 1, RGB(3, 3, 3), DT_LEFT}, Case{3, 2, RGB(4, 4, 4), DT_RIGHT}}) {
        const CGXStyle& s = grid.LookupStyleRowCol(k.r, k.c);
        EXPECT_EQ(s.GetTextColor(), k.text) << k.r << "," << k.c;
        EXPECT_EQ(s.GetHorizontalAlignment(), k.align) << k.r << "," << k.c;
        EXPECT_EQ(s.GetInterior().GetColor(), RGB(9, 9, 9));
    }
    // Font attributes merge: the cell's size keeps the standard face.
    EXPECT_EQ(grid.LookupStyleRowCol(3, 2).GetFont().GetFaceName(), "Arial");
    EXPECT_EQ(grid.LookupStyleRowCol(3, 2).GetFont().GetSize(), 12);
    // The cell's own style holds only what was set on the cell.
    CGXStyle own;
    // Unlike LookupStyleRowCol, this leaves out what the row, the column and the standard style
    // add.
    ASSERT_TRUE(grid.GetStyleRowCol(3, 2, own));
    EXPECT_FALSE(own.GetIncludeInterior());
    EXPECT_FALSE(own.GetIncludeValue());
}

// Applies one change, a new value and a new attribute 102, to the same base under different modify
// types; the exclude case uses a change of its own.
TEST(Style, ModifyTypesAndExplicitUnset) {
    CGXStyle base;
    base.SetValue("a").SetReadOnly(TRUE).SetUserAttribute(101, "x");
    CGXStyle change;
    change.SetValue("b").SetUserAttribute(102, "y");

    CGXStyle over = base;
    // gxOverride: what the change sets wins, and what it doesn't set, here read-only and attribute
    // 101, stays.
    over.ChangeStyle(change, gxOverride);
    EXPECT_EQ(over.GetValue(), "b");
    EXPECT_TRUE(over.GetReadOnly());
    EXPECT_EQ(over.GetUserAttribute(101).GetValue(), "x");

    CGXStyle applyNew = base;
    // gxApplyNew fills gaps only: the value "a" was set already and stays, attribute 102 was
    // missing and is added.
    applyNew.ChangeStyle(change, gxApplyNew);
    EXPECT_EQ(applyNew.GetValue(), "a");
    EXPECT_EQ(applyNew.GetUserAttribute(102).GetValue(), "y");

    CGXStyle copy = base;
    // gxCopy replaces the whole style, so attributes that the change doesn't set become unset.
    copy.ChangeStyle(change, gxCopy);
    EXPECT_FALSE(copy.GetIncludeReadOnly());
    EXPECT_FALSE(copy.GetIncludeUserAttribute(101));

    CGXStyle excl = base;
    // gxExclude unsets whatever the change has set and ignores the value given: FALSE here removes
    // a read-only flag that was TRUE.
    excl.ChangeStyle(CGXStyle().SetReadOnly(FALSE), gxExclude);
    EXPECT_FALSE(excl.GetIncludeReadOnly());
    EXPECT_EQ(excl.GetValue(), "a");
}

namespace {
// Counts its instances, so that a test can see clones made and freed.
class Counted : public CGXAbstractUserAttribute {
public:
    // Shared by all tests of the program run. The tests below compare it with absolute numbers, so
    // an instance left over from one would upset the next.
    static inline int alive = 0;
    explicit Counted(std::string v) : m_v(std::move(v)) { ++alive; }
    // Must count as well: a generated copy constructor would not, while the destructor would still
    // subtract, and the count would drift below the truth with each clone.
    Counted(const Counted& o) : CGXAbstractUserAttribute(o), m_v(o.m_v) { ++alive; }
    ~Counted() override { --alive; }
    std::unique_ptr<CGXAbstractUserAttribute> Clone() const override { return std::make_unique<Counted>(*this); }
    std::string GetValue() const override { return m_v; }
    std::string m_v;
};
}  // namespace

// Follows one attribute object from the caller to a style, to the grid and back, and checks the
// number of live instances at the steps where ownership changes.
TEST_F(Model, UserAttributesAreClonedOnEveryCopy) {
    {
        Counted item("object");
        CGXStyle style;
        style.SetUserAttribute(113, item);  // the style keeps a clone
        EXPECT_EQ(Counted::alive, 2);
        EXPECT_TRUE(grid.SetStyleRange(CGXRange(2, 1), style));
        // The three are item, the clone in style and the clone in the grid.
        EXPECT_EQ(Counted::alive, 3);
        CGXStyle read;
        grid.GetStyleRowCol(2, 1, read);
        EXPECT_EQ(read.GetUserAttribute(113).GetValue(), "object");
        // Reading a style out gives the reader a clone of its own, which may outlive a change to
        // the cell.
        EXPECT_NE(&read.GetUserAttribute(113), &style.GetUserAttribute(113));
    }
    EXPECT_EQ(Counted::alive, 1);  // only the grid's copy
    // Copying an empty style over the cell clears all it had set, which frees the grid's clone.
    grid.SetStyleRange(CGXRange(2, 1), CGXStyle(), gxCopy);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(grid.LookupStyleRowCol(2, 1).GetIncludeUserAttribute(113));
    // An attribute that isn't set can still be asked for and reads as empty text.
    EXPECT_EQ(grid.LookupStyleRowCol(2, 1).GetUserAttribute(113).GetValue(), "");
}

TEST(Style, NumbersKeepFullPrecisionWhateverTheLocale) {
    const char* old = setlocale(LC_ALL, nullptr);
    // Copied into a string because a later setlocale may overwrite the buffer that the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    setlocale(LC_ALL, "German");  // "," as decimal separator
    CGXStyle s;
    s.SetUserAttribute(51012, 0.1 + 0.2).SetUserAttribute(107, 75.0).SetValue(-1234.5);
    // 0.1 + 0.2 is not exactly 0.3 as a double; it takes 17 significant digits to read the same
    // number back. A whole number such as 75.0 is written without a decimal point.
    EXPECT_EQ(s.GetUserAttribute(51012).GetValue(), "0.30000000000000004");
    EXPECT_EQ(s.GetUserAttribute(107).GetValue(), "75");
    EXPECT_EQ(s.GetValue(), "-1234.5");
    // The type follows the argument: a double makes the value numeric, while text stays a string
    // even if it looks like a number.
    EXPECT_EQ(s.GetValueType(), GX_VT_NUMERIC);
    EXPECT_EQ(CGXStyle().SetValue("12.5").GetValueType(), GX_VT_STRING);
    setlocale(LC_ALL, saved.c_str());
}

// Rows 2 and 3 hold a value each, and row 3 is current. Two rows inserted at 2 move them to 4 and
// 5; removing rows 1 to 2 then brings them to 2 and 3.
TEST_F(Model, InsertAndRemoveRowsShiftCellsAndTheCurrentCell) {
    grid.SetValueRange(CGXRange(2, 1), "two");
    grid.SetValueRange(CGXRange(3, 1), "three");
    grid.SetCurrentCell(3, 1);
    EXPECT_TRUE(grid.InsertRows(2, 2));
    EXPECT_EQ(grid.GetRowCount(), 7u);
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "");
    EXPECT_EQ(grid.GetValueRowCol(4, 1), "two");
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(5), ROWCOL(1)));
    EXPECT_TRUE(grid.InsertRows(grid.GetRowCount() + 1, 1));  // append
    EXPECT_EQ(grid.GetRowCount(), 8u);
    EXPECT_TRUE(grid.RemoveRows(1, 2));
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "two");
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(3), ROWCOL(1)));
    // A row can be inserted up to one past the last, which appends; anything further is refused.
    EXPECT_FALSE(grid.InsertRows(99, 1));
    // A removal that runs past the end is refused as a whole, whereas SetValueRange clips its
    // range.
    EXPECT_FALSE(grid.RemoveRows(3, 99));
    // Renumbering the current cell, from 3 to 5 and back to 3, is not reported as a move.
    EXPECT_TRUE(grid.calls.size() == 1);  // only the first SetCurrentCell's move
}

// Ranges are selected out of order, and one of them covers a single column. The result comes back
// as pairs of first and last row, sorted, with overlapping and adjacent blocks joined.
TEST_F(Model, SelectedRowsAreAscendingAndMerged) {
    grid.SetRowCount(10);
    grid.calls.clear();
    grid.SelectRange(CGXRange(7, 1, 8, 3));
    grid.SelectRange(CGXRange(2, 1, 3, 3));
    grid.SelectRange(CGXRange(3, 2, 4, 2));  // part of rows only
    grid.SelectRange(CGXRange(1, 1, 1, 3));
    EXPECT_EQ(grid.calls.size(), 4u);  // one OnChangedSelection each
    CRowColArray starts, ends;
    // Rows 1, 2 to 3 and 3 to 4 join into 1 to 4; rows 7 to 8 stay apart, as 5 and 6 are not
    // selected.
    EXPECT_EQ(grid.GetSelectedRows(starts, ends), 2u);
    EXPECT_EQ(starts, (CRowColArray{1, 7}));
    EXPECT_EQ(ends, (CRowColArray{4, 8}));
    // Row 4 drops out here: only the range in column 2 covered it.
    grid.GetSelectedRows(starts, ends, TRUE);  // whole-row ranges only
    EXPECT_EQ(starts, (CRowColArray{1, 7}));
    EXPECT_EQ(ends, (CRowColArray{3, 8}));

    // Deselects the whole grid, headers included, so that the next checks start with no selection.
    grid.SelectRange(CGXRange(0, 0, 10, 3), FALSE);
    grid.SetCurrentCell(5, 2);
    // With nothing selected, the row of the current cell stands in for a selection; the fourth
    // argument turns that off, as the next count of 0 shows.
    EXPECT_EQ(grid.GetSelectedRows(starts, ends), 1u);
    EXPECT_EQ(starts, (CRowColArray{5}));
    EXPECT_EQ(grid.GetSelectedRows(starts, ends, FALSE, FALSE), 0u);

    grid.SetSelection(0, 6, 1, 6, 3);
    grid.SetSelection(5, 9, 1, 9, 3);  // past the end: appended
    grid.GetSelectedRows(starts, ends);
    // Row 5 is still current but not listed: the current cell counts only while there is no
    // selection.
    EXPECT_EQ(starts, (CRowColArray{6, 9}));
    // Deselecting part of a range keeps the rest.
    grid.SelectRange(CGXRange(1, 2, 10, 2), FALSE);
    // Taking column 2 out of row 6's range, which spans columns 1 to 3, leaves the part to its
    // left selected.
    EXPECT_TRUE(grid.IsSelectedRowCol(6, 1));
    EXPECT_FALSE(grid.IsSelectedRowCol(6, 2));
}

TEST_F(Model, ClicksOnHeadersSelectRowsAndColumns) {
    grid.calls.clear();
    Click(2, 0);
    CRowColArray starts, ends;
    grid.GetSelectedRows(starts, ends, TRUE, FALSE);
    EXPECT_EQ(starts, (CRowColArray{2}));
    Click(0, 3);
    EXPECT_TRUE(grid.IsSelectedRowCol(5, 3));
    // The click on the column header replaces the row's selection instead of adding to it.
    EXPECT_FALSE(grid.IsSelectedRowCol(2, 1));
    // A header click logs one selection change, with no cell click and no move of the current
    // cell.
    EXPECT_EQ(grid.calls, (Calls{"OnChangedSelection", "OnChangedSelection"}));
}

// A list mirrors the selection a user drags only once the button goes up.
TEST_F(Model, ADragSelectionReportsItsFinalRangeOnceAtButtonUp) {
    // A cell has to be current beforehand, or the press would have no cell to leave and OnLeftCell
    // would be missing below.
    grid.SetCurrentCell(1, 1);
    grid.calls.clear();
    ::SendMessageA(grid.GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON, CellCentre(2, 1));
    ::SendMessageA(grid.GridWnd(), WM_MOUSEMOVE, MK_LBUTTON, CellCentre(3, 2));
    ::SendMessageA(grid.GridWnd(), WM_MOUSEMOVE, MK_LBUTTON, CellCentre(4, 3));
    ::SendMessageA(grid.GridWnd(), WM_LBUTTONUP, 0, CellCentre(4, 3));
    // The press moves the current cell, each of the two mouse moves reports a range marked as
    // dragging, and the release adds the one report without that mark.
    EXPECT_EQ(grid.calls, (Calls{"OnLeftCell(1,1)->2,1", "OnMovedCurrentCell(2,1)", "OnChangedSelection(drag)",
                                 "OnChangedSelection(drag)", "OnChangedSelection"}));
    // The range runs from the cell pressed to the last cell reached.
    EXPECT_EQ(grid.reportedSelection, CGXRange(2, 1, 4, 3));
    CRowColArray starts, ends;
    grid.GetSelectedRows(starts, ends, FALSE, FALSE);
    EXPECT_EQ(starts, (CRowColArray{2}));
    EXPECT_EQ(ends, (CRowColArray{4}));
    // A click without a drag reports nothing more at button up.
    grid.calls.clear();
    Click(5, 2);
    EXPECT_EQ(grid.calls, (Calls{"OnLeftCell(2,1)->5,2", "OnMovedCurrentCell(5,2)", "OnChangedSelection",
                                 "OnLButtonClickedRowCol(5,2)"}));
}

// Coordinates outside the 5 by 3 grid must give empty or failing answers, not a crash. Row or
// column is tried both just as a large number and as GX_INVALID.
TEST_F(Model, OutOfRangeReadsAndWritesAnswerSafely) {
    const ROWCOL bad[][2] = {{99, 1}, {1, 99}, {GX_INVALID, 1}, {1, GX_INVALID}, {GX_INVALID, GX_INVALID}};
    for (const auto& rc : bad) {
        const ROWCOL r = rc[0], c = rc[1];
        CGXStyle s;
        EXPECT_EQ(grid.GetValueRowCol(r, c), "");
        EXPECT_FALSE(grid.GetStyleRowCol(r, c, s));
        // A range that starts outside is refused; the clipping at the end of this test needs a
        // start inside.
        EXPECT_FALSE(grid.SetValueRange(CGXRange(r, c), "x"));
        EXPECT_FALSE(grid.SetCurrentCell(r, c));
        EXPECT_EQ(grid.GetControl(r, c), nullptr);
        EXPECT_FALSE(grid.IsCellReadOnly(r, c));
        RECT rect = grid.CalcRectFromRowColExEx(r, c);
        EXPECT_TRUE(::IsRectEmpty(&rect));
        // The lookup returns a reference, so even a bad cell must yield some style, here one
        // without a value.
        EXPECT_FALSE(grid.LookupStyleRowCol(r, c).GetIncludeValue());
    }
    EXPECT_FALSE(grid.SetCurrentCell(0, 1));  // headers are never current
    EXPECT_FALSE(grid.IsCurrentCell());
    // Starts with values other than GX_INVALID, so that the check below proves the failing call
    // wrote to r.
    ROWCOL r = 7, c = 7;
    EXPECT_FALSE(grid.GetCurrentCell(r, c));
    EXPECT_EQ(r, GX_INVALID);
    EXPECT_EQ(grid.GetCurrentCellControl(), nullptr);
    // Succeeds because without a current cell there is nothing to transfer.
    EXPECT_TRUE(grid.TransferCurrentCell());
    EXPECT_FALSE(grid.SelectRange(CGXRange(99, 1)));
    EXPECT_EQ(grid.GetRow(GX_INVALID), GX_INVALID);
    EXPECT_EQ(grid.HitTest(POINT{-5, 5}, &r, &c), GX_NOHIT);
    // A range that starts inside and runs past the end is clipped, not refused.
    EXPECT_TRUE(grid.SetValueRange(CGXRange(5, 3, 50, 50), "edge"));
    EXPECT_EQ(grid.GetValueRowCol(5, 3), "edge");
}

// The format applies when the entire text parses as a number, so "1e2" becomes "100.00". A decimal
// comma, trailing letters or even one trailing blank leave the text as it is.
TEST_F(Model, NumericCellsFormatOnlyTextThatIsWhollyANumber) {
    grid.ChangeStandardStyle(CGXStyle().SetFormat(GX_FMT_FIXED).SetPlaces(2));
    struct Case {
        const char* value;
        const char* shown;
    };
    for (const Case& k : {Case{"12.5", "12.50"}, Case{"-3", "-3.00"}, Case{"1e2", "100.00"}, Case{"12,5", "12,5"},
                          Case{"12abc", "12abc"}, Case{"12.5 ", "12.5 "}, Case{"abc", "abc"}, Case{"", ""}}) {
        // SetValue with text gives the type GX_VT_STRING, so the numeric type has to be set after
        // it.
        grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetValue(k.value).SetValueType(GX_VT_NUMERIC));
        const CGXStyle& s = grid.LookupStyleRowCol(1, 1);
        EXPECT_EQ(GXGetDaFTools()->GXFormatText(s, nullptr, 0, &grid, nullptr), k.shown) << k.value;
    }
}

// Runs one cell through a chain of changes, where each step starts from what the one before left.
// The value and the other attributes must not disturb each other, whichever modify type is used.
TEST_F(Model, ACellsValueAndItsOtherAttributesChangeApart) {
    const CGXRange cell(2, 2);
    auto value = [&] { return grid.GetValueRowCol(2, 2); };
    auto interior = [&] { return grid.LookupStyleRowCol(2, 2).GetInterior().GetColor(); };
    // The colour of a default brush is what a cell shows once no level sets an interior.
    const COLORREF white = CGXBrush().GetColor(), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    grid.SetStyleRange(CGXRange().SetRows(2), CGXStyle().SetValue("row"));

    grid.SetStyleRange(cell, CGXStyle().SetValue("a").SetInterior(red));
    EXPECT_EQ(value(), "a");
    EXPECT_EQ(interior(), red);
    // Replaces the value together with its type; the interior set before must survive.
    grid.SetValueRange(cell, 1.5);
    EXPECT_EQ(value(), "1.5");
    EXPECT_EQ(grid.LookupStyleRowCol(2, 2).GetValueType(), GX_VT_NUMERIC);
    EXPECT_EQ(interior(), red);
    grid.SetStyleRange(cell, CGXStyle().SetTextColor(blue));
    EXPECT_EQ(value(), "1.5");
    grid.SetStyleRange(cell, CGXStyle().SetValue("b").SetInterior(blue), gxApplyNew);  // both set already
    EXPECT_EQ(value(), "1.5");
    EXPECT_EQ(interior(), red);
    // Just the flag that a value is set matters to gxExclude, so no value needs to be given.
    grid.SetStyleRange(cell, CGXStyle().SetIncludeValue(true), gxExclude);
    EXPECT_EQ(value(), "row");  // the row's value shows through again
    EXPECT_EQ(interior(), red);
    // gxApplyNew looks at the cell's own style: the value "row" that shows through from the row
    // doesn't count as set, so "c" is stored.
    grid.SetStyleRange(cell, CGXStyle().SetValue("c"), gxApplyNew);
    EXPECT_EQ(value(), "c");
    grid.SetStyleRange(cell, CGXStyle().SetInterior(red).SetTextColor(red), gxExclude);
    EXPECT_EQ(interior(), white);
    EXPECT_EQ(value(), "c");
    grid.SetStyleRange(cell, CGXStyle().SetInterior(blue));
    grid.SetStyleRange(cell, CGXStyle().SetValue("d"), gxCopy);  // the cell's whole style replaced
    EXPECT_EQ(interior(), white);
    CGXStyle own;
    ASSERT_TRUE(grid.GetStyleRowCol(2, 2, own));
    EXPECT_EQ(own.GetValue(), "d");
    EXPECT_FALSE(own.GetIncludeInterior());
    EXPECT_FALSE(own.GetIncludeTextColor());
    // Merged into a style of the caller's: what the cell sets wins, the rest stays.
    CGXStyle mine;
    mine.SetValue("mine").SetInterior(red);
    // The last argument merges the cell's style into the one passed in; its value replaces "mine",
    // while red stays because the cell sets no interior.
    grid.GetStyleRowCol(2, 2, mine, gxOverride);
    EXPECT_EQ(mine.GetValue(), "d");
    EXPECT_EQ(mine.GetInterior().GetColor(), red);
    // Empties the cell's own style, so the row's value shows through once more.
    grid.SetStyleRange(cell, CGXStyle(), gxCopy);
    EXPECT_EQ(value(), "row");
}

// Cells exist only where written; a row may hold cells up to some column and none beyond.
TEST_F(Model, SparseCellsReadEmptyAndShrinkingDropsCells) {
    grid.SetRowCount(100000);
    grid.SetColCount(6);
    grid.SetValueRange(CGXRange(99999, 5), "far");
    grid.SetStyleRange(CGXRange(7, 1), CGXStyle().SetInterior(RGB(1, 2, 3)));
    // Looks around the two written cells: beside, above and below them, in an untouched row and in
    // the header row.
    for (const auto& [r, c] :
         {std::pair<ROWCOL, ROWCOL>{99999, 4}, {99999, 6}, {100000, 5}, {99998, 5}, {7, 2}, {1, 1}, {0, 5}}) {
        EXPECT_EQ(grid.GetValueRowCol(r, c), "") << r << "," << c;
        CGXStyle own;
        // A blank cell inside the grid succeeds with an empty style; a cell outside it fails, as
        // the out-of-range test shows.
        EXPECT_TRUE(grid.GetStyleRowCol(r, c, own));
        EXPECT_TRUE(own.IsEmpty()) << r << "," << c;
    }
    EXPECT_EQ(grid.GetValueRowCol(99999, 5), "far");
    EXPECT_EQ(grid.LookupStyleRowCol(7, 1).GetInterior().GetColor(), RGB(1, 2, 3));
    // Shrinking drops the cells beyond; growing again brings empty ones.
    grid.SetValueRange(CGXRange(99999, 1), "kept");
    // Cuts column 5 off row 99999 but leaves the cell in column 1 of that row.
    grid.SetColCount(4);
    grid.SetColCount(6);
    EXPECT_EQ(grid.GetValueRowCol(99999, 5), "");
    EXPECT_EQ(grid.GetValueRowCol(99999, 1), "kept");
    // Row 7 is now the last row, so its interior survives while row 99999 goes.
    grid.SetRowCount(7);
    grid.SetRowCount(100000);
    EXPECT_EQ(grid.GetValueRowCol(99999, 1), "");
    EXPECT_EQ(grid.LookupStyleRowCol(7, 1).GetInterior().GetColor(), RGB(1, 2, 3));
}

// Cells, their attributes, row and column styles and sizes move with their rows and columns.
TEST_F(Model, InsertedAndRemovedRowsAndColumnsMoveCellsStylesAndSizes) {
    grid.SetRowCount(6);
    grid.SetColCount(4);
    grid.SetValueRange(CGXRange(2, 1), "r2c1");  // row 2 has cells up to column 1 only
    grid.SetStyleRange(CGXRange(3, 3), CGXStyle().SetValue("r3c3").SetInterior(RGB(3, 3, 3)));
    grid.SetStyleRange(CGXRange().SetRows(3), CGXStyle().SetTextColor(RGB(0, 3, 0)));
    grid.SetStyleRange(CGXRange().SetCols(3), CGXStyle().SetHorizontalAlignment(DT_RIGHT));
    grid.SetRowHeight(3, 3, 33);
    grid.SetColWidth(3, 3, 77);
    // Where row 3 and column 3 are, and where row 2's single cell is.
    auto expectAt = [&](ROWCOL row3, ROWCOL col3, ROWCOL row2, ROWCOL col1, const char* step) {
        // Names the step in failure messages, since each call runs the same checks.
        SCOPED_TRACE(step);
        EXPECT_EQ(grid.GetValueRowCol(row3, col3), "r3c3");
        const CGXStyle& s = grid.LookupStyleRowCol(row3, col3);
        EXPECT_EQ(s.GetInterior().GetColor(), RGB(3, 3, 3));
        EXPECT_EQ(s.GetTextColor(), RGB(0, 3, 0));
        EXPECT_EQ(s.GetHorizontalAlignment(), DWORD(DT_RIGHT));
        EXPECT_EQ(grid.GetRowHeight(row3), 33);
        EXPECT_EQ(grid.GetColWidth(col3), 77);
        EXPECT_EQ(grid.GetValueRowCol(row2, col1), "r2c1");
        // Nothing is left behind where they were before the change.
        for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r)
            for (ROWCOL c = 1; c <= grid.GetColCount(); ++c)
                if (!(r == row3 && c == col3) && !(r == row2 && c == col1)) EXPECT_EQ(grid.GetValueRowCol(r, c), "");
        // Looks at the neighbour before the expected place, or at the second if that place is the
        // first: a size left behind by an insert would be found there. With row 3 moved to 4, row
        // 3 must no longer be 33 high.
        EXPECT_NE(grid.GetRowHeight(row3 == 1 ? 2 : row3 - 1), 33);
        EXPECT_NE(grid.GetColWidth(col3 == 1 ? 2 : col3 - 1), 77);
    };
    expectAt(3, 3, 2, 1, "as written");
    // Column 3 moves to 5. Row 2's only cell is in column 1, so the insert starts beyond its last
    // cell and must leave it alone.
    ASSERT_TRUE(grid.InsertCols(2, 2));
    expectAt(3, 5, 2, 1, "InsertCols(2, 2)");
    ASSERT_TRUE(grid.InsertRows(1, 1));
    expectAt(4, 5, 3, 1, "InsertRows(1, 1)");
    ASSERT_TRUE(grid.RemoveCols(1, 1));  // takes row 2's cell with it
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "");
    // Writes the lost cell again, because expectAt looks for both cells at every step.
    grid.SetValueRange(CGXRange(3, 1), "r2c1");
    expectAt(4, 4, 3, 1, "RemoveCols(1, 1)");
    // The arguments are first and last row: rows 4 and 3 move up to 2 and 1.
    ASSERT_TRUE(grid.RemoveRows(1, 2));
    expectAt(2, 4, 1, 1, "RemoveRows(1, 2)");
    ASSERT_TRUE(grid.InsertCols(grid.GetColCount() + 1, 1));  // past the last cell of every row
    ASSERT_TRUE(grid.InsertRows(grid.GetRowCount() + 1, 2));
    expectAt(2, 4, 1, 1, "appended");
}

TEST_F(Model, UserAttributesMoveWithTheirCellsAndGoWithThem) {
    auto attributeAt = [&](ROWCOL r, ROWCOL c) {
        CGXStyle own;  // freed on return, so that only the grid's copies count
        grid.GetStyleRowCol(r, c, own);
        return own.GetUserAttribute(113).GetValue();
    };
    // The temporary Counted and the temporary style die at the end of the statement, leaving one
    // clone in the grid.
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetUserAttribute(113, Counted("a")));
    grid.SetStyleRange(CGXRange(3, 3), CGXStyle().SetUserAttribute(113, Counted("b")));
    ASSERT_EQ(Counted::alive, 2);
    // With three rows and two columns inserted in front, (2,2) becomes (5,4) and (3,3) becomes
    // (6,5).
    grid.InsertRows(1, 3);
    grid.InsertCols(1, 2);
    EXPECT_EQ(Counted::alive, 2);  // moved, not cloned
    EXPECT_EQ(attributeAt(5, 4), "a");
    EXPECT_EQ(attributeAt(6, 5), "b");
    // Removes the cell that holds "a" and frees its attribute; "b" moves up from row 6 to row 5.
    grid.RemoveRows(5, 5);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(attributeAt(5, 5), "b");
    grid.RemoveCols(5, 5);
    EXPECT_EQ(Counted::alive, 0);
}
