// The grid base: number syntax, number text in and out, tool tips, under each separator.
#include "NumberGridFixture.h"

namespace vectors {
namespace {

using GridBase = NumberGridTest;

// Each text is checked three times: with the configured separator, with the point, and with the
// configured separator once only integers are allowed.
TEST_F(GridBase, TheNumberSyntaxUnderEachSeparator) {
    struct Case {
        const char* separator;
        const char* text;
        bool withLocale, withPoint, integerOnlyWithLocale;
    };
    // Half-typed input such as "-", "." or "5." counts as valid. A separator is matched whole and
    // at most once: under ",," the text "1,,5" passes, but "1,5" and "1,,5,," do not.
    const Case cases[] = {
        {".", "", false, false, false},      {".", "-", true, true, true},      {".", ".", true, true, false},
        {".", "1.2.3", false, false, false}, {".", "1e5", false, false, false}, {".", "+1", false, false, false},
        {".", "--1", false, false, false},   {".", " 1", false, false, false},  {".", "1 ", false, false, false},
        {".", "-.5", true, true, false},     {".", "5.", true, true, false},    {".", "-12", true, true, true},
        {".", "1.0", true, true, false},     {",", "1,5", true, false, false},  {",", "1.5", false, true, false},
        {",", ",", true, false, false},      {",", "-12", true, true, true},    {",,", "1,,5", true, false, false},
        {",,", "1,5", false, false, false},  {",,", ",,5", true, false, false}, {",,", "1,,5,,", false, false, false},
        {",,", "1.5", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.separator + "' " + c.text);
        SeparatorScope scope(c.separator);
        // The grid is made inside the separator's scope and dropped before the scope ends, so it
        // lives under one separator only.
        MakeGrid();
        EXPECT_EQ(grid->GetDecimalSeparator(), c.separator);
        EXPECT_EQ(grid->IsValidNumber(c.text, true), c.withLocale);
        EXPECT_EQ(grid->IsValidNumber(c.text, false), c.withPoint);
        // This comes last because it changes the grid: "-" and "-12" stay valid, while texts with
        // a separator, such as "1.0", no longer are.
        grid->SetIntegerOnly(true);
        EXPECT_EQ(grid->IsValidNumber(c.text, true), c.integerOnlyWithLocale);
        grid.reset();
    }
}

TEST_F(GridBase, NumberTextIsTheSameWhateverTheCLibrarysLocale) {
    struct Case {
        const char* separator;
        double value;
        int digits;
        const char* shown;
        double parsed;  // ParseValue of the shown text
    };
    // With -1 digits the text has no padding, so 1234.5 gives "1234,5"; with 2 digits it gives
    // "1234,50".
    const Case cases[] = {
        {".", 1234.5, 2, "1234.50", 1234.5},
        {",", 1234.5, 2, "1234,50", 1234.5},
        {",", 1234.5, -1, "1234,5", 1234.5},
        {",,", 1234.5, 2, "1234,,50", 1234.5},
        {".", 2.0, 0, "2", 2.0},
        {",", 0.1, -1, "0,1", 0.1},
        {".", -0.125, 3, "-0.125", -0.125},
    };
    // The German locale has a decimal comma, so formatting or parsing that relied on the C
    // library's setting would differ between the two passes. The separator comes from the case,
    // not from this locale.
    for (const char* cLocale : {"C", "German_Germany.1252"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cLocale) + " '" + c.separator + "' " + c.shown);
            SeparatorScope scope(c.separator, cLocale);
            MakeGrid();
            EXPECT_EQ(grid->FormatValue(c.value, c.digits), c.shown);
            EXPECT_DOUBLE_EQ(grid->ParseValue(c.shown), c.parsed);
            // The same text is also stored in a cell and read back, so GetValue has to agree with
            // ParseValue.
            Store(c.shown);
            EXPECT_DOUBLE_EQ(grid->GetValue(1, 1), c.parsed);
            grid.reset();
        }
    }
}

TEST_F(GridBase, CleanNumberTextDropsThePrefixAndTheSeparator) {
    struct Case {
        const char* separator;
        const char* text;
        const char* clean;
    };
    // "X  12,5" loses its prefix and gets a point, giving "12.5". A lone separator becomes "0", a
    // lone minus stays, and text without digits becomes empty. In "Rx  1R" the trailing R turns
    // into a space.
    const Case cases[] = {
        {",", "X  12,5", "12.5"},   {".", ".", "0"},       {".", "abc", ""}, {".", "-", "-"}, {".", "Rx  1R", "1 "},
        {",,", "X  3,,25", "3.25"}, {",", "12.5", "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SeparatorScope scope(c.separator);
        MakeGrid();
        std::string text = c.text;
        // The string is changed in place, hence the copy of the case's text.
        grid->CleanNumberText(text);
        EXPECT_EQ(text, c.clean);
        grid.reset();
    }
}

TEST_F(GridBase, ACellWithoutANumberReadsAsZero) {
    MakeGrid();
    // A lone "-" passes the syntax check as unfinished input, yet it has no value and reads as 0
    // like the others.
    for (const char* text : {"", "X  ", "abc", "-"}) {
        SCOPED_TRACE(text);
        Store(text);
        EXPECT_EQ(grid->GetValue(1, 1), 0.0);
    }
}

TEST_F(GridBase, ToolTipsGoIntoTheCellWithTheLockAsItWas) {
    MakeGrid();
    // An invalid row or an invalid column is ignored: the call log stays empty, so tips are not
    // even switched on.
    grid->SetCellTooltip(GX_INVALID, 1, "none");
    grid->SetCellTooltip(1, GX_INVALID, "none");
    EXPECT_TRUE(grid->calls.empty());
    grid->SetCellTooltip(1, 2, "tip");
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"EnableCellTips"}));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 2).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetValue(), "tip");
    // The read-only lock must be on after the write, although the tip has just been stored in the
    // cell.
    EXPECT_TRUE(grid->GetParam()->IsLockReadOnly());
    grid->SetCellTooltip(2, 2, "again");  // tips are on: no second switch
    EXPECT_EQ(grid->calls.size(), 1u);
}

TEST_F(GridBase, TheImageListStartsEmpty) {
    MakeGrid();
    ASSERT_TRUE(grid->GetImageList());
    EXPECT_EQ(::ImageList_GetImageCount(grid->GetImageList()), 0);
    // Zeros make sure that the 16 by 16 below was really reported. The size belongs to the list
    // itself, so it can be read while the list holds no image.
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(grid->GetImageList(), &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
}

}  // namespace
}  // namespace vectors
