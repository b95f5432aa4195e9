// The library's formatting object installed in the kit, seen through a real grid.
#include "common/CZQDrawingTools.h"

#include "gridkit/CGXGridWnd.h"
#include "gridkit/GXKit.h"

#include <gtest/gtest.h>

namespace {
class DrawingTools : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GXInit(::GetModuleHandleA(nullptr)));
        m_top = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 380, 280}, m_top, 201));
        grid.Initialize();
        grid.SetRowCount(3);
        grid.SetColCount(3);
        grid.GetParam()->SetLockReadOnly(FALSE);
        // The formatting object is set for the kit as a whole and not for this grid, so TearDown
        // has to take it out again.
        GXSetDaFTools(new CZQDrawingTools);
    }
    void TearDown() override {
        // Taken out before the window goes. The grid's window is a child of m_top and is destroyed
        // with it.
        GXSetDaFTools(nullptr);
        ::DestroyWindow(m_top);
    }
    // What cell (1,1) shows.
    std::string Shown() {
        std::string text;
        // Asks the cell's control for its text instead of calling the formatter, so the result has
        // gone the way the kit itself uses.
        grid.GetControl(1, 1)->GetControlText(text, 1, 1, nullptr, grid.LookupStyleRowCol(1, 1));
        return text;
    }
    // Cell (1,1) as the vector cells set it up: format 19, type and prefix attributes.
    void Cell(const char* type, const char* prefix, int format = 19) {
        CGXStyle s;
        s.SetFormat(format).SetPlaces(0);
        // A null type or prefix leaves the attribute unset, which is a case of its own and not the
        // same as an empty string.
        if (type) s.SetUserAttribute(101, type);
        if (prefix) s.SetUserAttribute(102, prefix);
        // Replaces the cell's whole style, so a prefix from the previous case cannot show through.
        // The Locator case without a prefix depends on this.
        grid.SetStyleRange(CGXRange(1, 1), s, gxCopy);
    }

    HWND m_top = nullptr;
    CGXGridWnd grid;
};
}  // namespace

TEST_F(DrawingTools, FormatNineteenFollowsTheCellType) {
    struct Case {
        const char* type;
        const char* prefix;
        bool numeric;
        const char* value;
        const char* shown;
    };
    // A 3DVec shows its prefix only for numeric values, a Locator for text as well, and a 1DVec
    // shows the bare value. The type must match in case; an unknown or missing one gives empty
    // text. A missing prefix still leaves the two separating spaces.
    const Case cases[] = {
        {"3DVec", "X", true, "12.5", "X  12.5"}, {"3DVec", "X", false, "12.5", "12.5"},
        {"Locator", "Rx", false, "0", "Rx  0"},  {"Locator", "Rx", true, "1.25", "Rx  1.25"},
        {"Locator", nullptr, false, "3", "  3"}, {"1DVec", "X", true, "7.5", "7.5"},
        {"3dvec", "X", true, "12.5", ""},        {"LOCATOR", "X", false, "1", ""},
        {nullptr, "X", true, "12.5", ""},        {"Other", "X", false, "1", ""},
    };
    for (const Case& k : cases) {
        Cell(k.type, k.prefix);
        // The same digits go in as a number or as text, because the formatter treats the two kinds
        // of value differently.
        if (k.numeric) grid.SetValueRange(CGXRange(1, 1), atof(k.value));
        else grid.SetValueRange(CGXRange(1, 1), k.value);
        EXPECT_EQ(Shown(), k.shown) << (k.type ? k.type : "(none)") << " " << k.value;
    }
}

TEST_F(DrawingTools, OtherFormatsLookAsTheKitAloneShowsThem) {
    struct Case {
        int format;
        int places;
        bool numeric;
        const char* value;
    };
    const Case cases[] = {{GX_FMT_DEFAULT, 0, false, "text"},
                          {GX_FMT_FIXED, 2, true, "3.14159"},
                          {GX_FMT_FIXED, 2, false, "3.14159"},
                          {GX_FMT_SCIENTIFIC, 3, true, "1234.5"}};
    for (const Case& k : cases) {
        Cell("3DVec", "X", k.format);  // attributes that format 19 would read change nothing here
        // Cell has set the places to 0, so the case's own number is laid over it afterwards.
        grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetPlaces(k.places));
        if (k.numeric) grid.SetValueRange(CGXRange(1, 1), atof(k.value));
        else grid.SetValueRange(CGXRange(1, 1), k.value);
        const std::string withLibrary = Shown();
        // The cell stays as it is and only the formatting object is swapped, so a difference
        // between the two texts comes from that object. A fresh one goes back in for the next
        // case.
        GXSetDaFTools(nullptr);
        const std::string kitAlone = Shown();
        GXSetDaFTools(new CZQDrawingTools);
        EXPECT_EQ(withLibrary, kitAlone) << k.format << " " << k.value;
    }
    // A fixed expected text is needed too, since the comparison above would also pass if both
    // texts were empty.
    Cell(nullptr, nullptr, GX_FMT_FIXED);
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetPlaces(2));
    grid.SetValueRange(CGXRange(1, 1), 2.0);
    EXPECT_EQ(Shown(), "2.00");
}

TEST_F(DrawingTools, TheTextGivenWinsOverTheStyleValue) {
    Cell("Locator", "Y");
    grid.SetValueRange(CGXRange(1, 1), "9");
    CZQDrawingTools tools;
    const CGXStyle& style = grid.LookupStyleRowCol(1, 1);
    // The stored value is "9" and the text passed is "4": the text wins, and only a null text
    // falls back to the style's value. The prefix is added in both cases.
    EXPECT_EQ(tools.GXFormatText(style, "4", GX_VT_STRING, &grid, nullptr), "Y  4");
    EXPECT_EQ(tools.GXFormatText(style, nullptr, GX_VT_STRING, &grid, nullptr), "Y  9");
}
