// The grid window's cells: values by column kind, writes under the read-only lock, bitmap
// values, host bitmaps in image cells, the bitmap buttons' drawing and the cell tips.
#include <olectl.h>

#include "MultiListWndSupport.h"
#include "gridkit/CGXToolTipCtrlProxy.h"
#include "multilist/CZQGXToolTipCtrlProxy.h"
#include "resources/resource.h"

namespace multilist {
namespace {

using WndCells = MultiListWndTest;

constexpr ROWCOL kNote = 2, kBitmap = 3, kCheck = 4, kCoordinate = 5, kStatic = 6;

// A 32-bit canvas filled with magenta; the grid paints into it.
struct Canvas {
    Canvas(int w, int h) : dc(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        bmp.reset(::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, nullptr, nullptr, 0));
        old = ::SelectObject(dc.get(), bmp.get());
        RECT all{0, 0, w, h};
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ~Canvas() { ::SelectObject(dc.get(), old); }
    COLORREF At(int x, int y) const { return ::GetPixel(dc.get(), x, y); }
    fw::UniqueHdc dc;
    fw::UniqueBitmap bmp;
    HGDIOBJ old;
};

// A 16 x 16 picture of one colour, owning its bitmap.
fw::ComPtr<IPicture> Picture(COLORREF colour) {
    const fw::UniqueHdc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
    HBITMAP bitmap = ::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(dc.get(), bitmap);
    const fw::UniqueBrush brush(::CreateSolidBrush(colour));
    RECT all{0, 0, 16, 16};
    ::FillRect(dc.get(), &all, brush.get());
    ::SelectObject(dc.get(), old);
    PICTDESC desc{sizeof desc, PICTYPE_BITMAP};
    desc.bmp.hbitmap = bitmap;
    fw::ComPtr<IPicture> picture;
    EXPECT_EQ(::OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()), S_OK);
    return picture;
}

TEST_F(WndCells, BitmapValuesChooseTheCellsBitmap) {
    Init();
    const WORD controls[] = {123, 124, 122, 121, 125, 126, 165};
    for (int value = 0; value < 7; ++value) {
        EXPECT_TRUE(grid->SetBitmapValue(1, kBitmap, value)) << value;
        EXPECT_EQ(grid->LookupStyleRowCol(1, kBitmap).GetControl(), controls[value]) << value;
    }
    // Past the table: the blank bitmap, and false.
    EXPECT_FALSE(grid->SetBitmapValue(1, kBitmap, 7));
    EXPECT_EQ(grid->LookupStyleRowCol(1, kBitmap).GetControl(), 121);
    // Another kind of column is left alone.
    EXPECT_FALSE(grid->SetBitmapValue(1, kNote, 0));
    EXPECT_EQ(grid->LookupStyleRowCol(1, kNote).GetControl(), GX_IDS_CTRL_EDIT);
    // A bitmap title is a header cell's bitmap.
    Init({{TEXT_COLUMN, "Object"}, {BITMAP_COLUMN, "", -1, 5}});
    EXPECT_EQ(grid->LookupStyleRowCol(0, 2).GetControl(), 126);
}

TEST_F(WndCells, ValuesGoOnlyIntoTheirKindOfColumn) {
    Init();
    long value = -1;
    double number = 0;
    std::string text;
    EXPECT_FALSE(grid->SetTextValue(1, kCheck, "1"));
    EXPECT_FALSE(grid->SetCheckBoxValue(1, kNote, 1));
    EXPECT_FALSE(grid->SetCoordinateValue(1, kNote, 1.0));
    EXPECT_FALSE(grid->GetCheckBoxValue(1, kNote, &value));
    EXPECT_FALSE(grid->GetCoordinateValue(1, kStatic, &number));
    EXPECT_FALSE(grid->GetTextValue(1, kBitmap, text));
    EXPECT_FALSE(grid->GetTextValue(1, 7, text));
    EXPECT_TRUE(grid->SetTextValue(1, kStatic, "fixed"));
    EXPECT_EQ(Text(1, kStatic), "fixed");
    // Only 1 ticks.
    EXPECT_TRUE(grid->SetCheckBoxValue(1, kCheck, 2));
    EXPECT_TRUE(grid->GetCheckBoxValue(1, kCheck, &value));
    EXPECT_EQ(value, 0);
}

TEST_F(WndCells, CoordinateCellsShowDisplayUnits) {
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 10));
    Init();
    EXPECT_TRUE(grid->SetCoordinateValue(1, kCoordinate, 12.5));
    EXPECT_EQ(Text(1, kCoordinate), grid->FormatValue(12.5, 2));  // the user's separator
    double value = 0;
    EXPECT_TRUE(grid->GetCoordinateValue(1, kCoordinate, &value));
    EXPECT_DOUBLE_EQ(value, 125.0);
    // The spin control's slot writes a display value too.
    grid->SetValue(3, 1, kCoordinate);
    EXPECT_EQ(Text(1, kCoordinate), grid->FormatValue(3, 2));
    EXPECT_TRUE(grid->IsCellValidNumber(1, kCoordinate));
    grid->WriteUnlocked([&] { grid->SetValueRange(CGXRange(1, kCoordinate), "abc"); });
    EXPECT_TRUE(grid->GetCoordinateValue(1, kCoordinate, &value));
    EXPECT_DOUBLE_EQ(value, -1.0);
}

// Writes with the lock on: a read-only cell refuses them, and the answer says so.
TEST_F(WndCells, AWriteTheLockedGridRefusedAnswersFalse) {
    Init();
    for (ROWCOL col : {kNote, kCheck, kCoordinate}) grid->SetCellReadOnly(0, long(col) - 1);
    EXPECT_FALSE(grid->SetTextValue(1, kNote, "typed"));
    EXPECT_FALSE(grid->SetCheckBoxValue(1, kCheck, 0));
    EXPECT_FALSE(grid->SetCoordinateValue(1, kCoordinate, 4.0));
    EXPECT_EQ(Text(1, kNote), "");
    EXPECT_EQ(grid->GetValueRowCol(1, kCheck), "1");
    EXPECT_EQ(Text(1, kCoordinate), "");
    grid->SetCellReadWrite(0, long(kNote) - 1);
    EXPECT_TRUE(grid->SetTextValue(1, kNote, "typed"));
    EXPECT_TRUE(grid->GetParam()->IsLockReadOnly());
}

TEST_F(WndCells, TheOpenEditorsTextIsTheCellsText) {
    Init();
    Focus(1, kNote);
    Type("ab");
    ASSERT_TRUE(grid->IsActiveCurrentCell());
    EXPECT_EQ(Text(1, kNote), "ab");
    EXPECT_EQ(grid->GetValueRowCol(1, kNote), "");
    fw::Bstr text;
    EXPECT_TRUE(grid->GetTextValue(1, kNote, text.receive()));
    EXPECT_EQ(text.ToNarrow(), "ab");
}

TEST_F(WndCells, AHostBitmapIsAddedOnceAndReplacedInPlace) {
    Init();
    EXPECT_FALSE(grid->SetCellBitmap(1, kNote, nullptr));
    ASSERT_TRUE(grid->SetCellBitmap(1, kNote, Picture(RGB(0, 0, 200)).get()));
    CGXStyle style;
    grid->GetStyleRowCol(1, kNote, style);
    const std::string index = style.GetUserAttribute(CZQMultiListWnd::kAttrImageIndex).GetValue();
    EXPECT_EQ(style.GetControl(), CZQMultiListWnd::kImageControlId);
    const int images = ::ImageList_GetImageCount(grid->GetImageList());
    ASSERT_TRUE(grid->SetCellBitmap(1, kNote, Picture(RGB(0, 200, 0)).get()));
    grid->GetStyleRowCol(1, kNote, style);
    EXPECT_EQ(style.GetUserAttribute(CZQMultiListWnd::kAttrImageIndex).GetValue(), index);
    EXPECT_EQ(::ImageList_GetImageCount(grid->GetImageList()), images);
    // Drawn at one pixel from the cell's corner, in the replacing colour.
    Canvas canvas(kControlWidth, kControlHeight);
    const RECT cell = grid->CalcRectFromRowColExEx(1, kNote);
    grid->OnGridDraw(canvas.dc.get(), grid->GetGridRect());
    EXPECT_EQ(canvas.At(cell.left + 1, cell.top + 1), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(cell.left + 16, cell.top + 16), RGB(0, 200, 0));
    EXPECT_NE(canvas.At(cell.left + 17, cell.top + 8), RGB(0, 200, 0));
}

// Only an index of an image that exists draws: nothing for a negative one, one that is
// not a whole number, or one past the image list.
TEST_F(WndCells, AnImageCellDrawsOnlyAnImageThatExists) {
    Init();
    ASSERT_TRUE(grid->SetCellBitmap(1, kNote, Picture(RGB(0, 0, 200)).get()));
    const int count = ::ImageList_GetImageCount(grid->GetImageList());
    const RECT cell = grid->CalcRectFromRowColExEx(1, kNote);
    struct Case {
        std::string index;
        bool drawn;
    } cases[] = {{"0", true},   {"-1", false}, {"abc", false},
                 {"0x", false}, {"", false},   {std::to_string(count), false}};
    for (const Case& c : cases) {
        grid->WriteUnlocked([&] {
            grid->SetStyleRange(CGXRange(1, kNote),
                                CGXStyle()
                                    .SetControl(CZQMultiListWnd::kImageControlId)
                                    .SetUserAttribute(CZQMultiListWnd::kAttrImageIndex, c.index),
                                gxCopy);
        });
        Canvas canvas(kControlWidth, kControlHeight);
        grid->OnGridDraw(canvas.dc.get(), grid->GetGridRect());
        EXPECT_EQ(canvas.At(cell.left + 5, cell.top + 5) == RGB(0, 0, 200), c.drawn) << c.index;
    }
}

// The bitmap buttons draw their bitmap in data cells, selected cells and header cells.
TEST_F(WndCells, BitmapButtonsDrawTheirBitmapEverywhere) {
    Init({{TEXT_COLUMN, "Object"}, {BITMAP_COLUMN, "", -1, 2}});
    grid->SetBitmapValue(1, 2, 2);  // the cross
    const fw::UniqueBitmap cross(::LoadBitmapW(LibraryResources(), MAKEINTRESOURCEW(IDB_CELL_CROSS)));
    ASSERT_TRUE(cross);
    BITMAP info{};
    ::GetObjectW(cross.get(), sizeof info, &info);
    const fw::UniqueHdc source(::CreateCompatibleDC(nullptr));
    const HGDIOBJ old = ::SelectObject(source.get(), cross.get());
    // A pixel of the bitmap that differs from the cell's background.
    POINT mark{-1, -1};
    for (int y = 0; y < info.bmHeight && mark.x < 0; ++y)
        for (int x = 0; x < info.bmWidth && mark.x < 0; ++x)
            if (::GetPixel(source.get(), x, y) != CZQMultiListWnd::kBaseRowColour &&
                ::GetPixel(source.get(), x, y) != ::GetPixel(source.get(), 0, 0))
                mark = {x, y};
    ASSERT_GE(mark.x, 0);
    const COLORREF expected = ::GetPixel(source.get(), mark.x, mark.y);
    ::SelectObject(source.get(), old);
    auto drawnAt = [&](ROWCOL row) {
        Canvas canvas(kControlWidth, kControlHeight);
        grid->OnGridDraw(canvas.dc.get(), grid->GetGridRect());
        RECT cell = grid->CalcRectFromRowColExEx(row, 2);
        cell.right -= 1;
        cell.bottom -= 1;
        const int x = cell.left + (cell.right - cell.left - std::min<int>(info.bmWidth, cell.right - cell.left)) / 2;
        const int y = cell.top + (cell.bottom - cell.top - std::min<int>(info.bmHeight, cell.bottom - cell.top)) / 2;
        return canvas.At(x + mark.x, y + mark.y);
    };
    EXPECT_EQ(drawnAt(1), expected);
    EXPECT_EQ(drawnAt(0), expected);
    grid->SelectRow(1, 1, false);
    EXPECT_EQ(drawnAt(1), expected);
}

// The tip follows the cell under the mouse; the tool is the grid as the control's item.
TEST_F(WndCells, CellTipsShowTheTextOfTheCellUnderTheMouse) {
    Init();
    Append({"part_1", "gun_1"});
    grid->SetCellTooltip(1, kNote, "first note");
    ASSERT_TRUE(grid->GetParam()->IsEnableCellTips());
    auto* tips = grid->GetTooltipProxy();
    ASSERT_TRUE(tips && tips->GetTooltipWnd());
    // A popup's owner is the top-level window of the parent it was given.
    EXPECT_EQ(::GetWindow(tips->GetTooltipWnd(), GW_OWNER), ::GetAncestor(owner.window, GA_ROOT));
    auto move = [&](ROWCOL row, ROWCOL col) {
        const POINT p = CellPoint(row, col);
        ::SendMessageA(grid->GridWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        return tips->GetTipText();
    };
    auto toolText = [&] {
        char text[80] = {};
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.hwnd = owner.window;
        ti.uId = reinterpret_cast<UINT_PTR>(grid->GridWnd());
        ti.lpszText = text;
        ::SendMessageA(tips->GetTooltipWnd(), TTM_GETTEXTA, sizeof text, LPARAM(&ti));
        return std::string(text);
    };
    EXPECT_EQ(move(1, kNote), "first note");
    EXPECT_EQ(toolText(), "first note");
    const POINT p = CellPoint(1, kNote);
    EXPECT_FALSE(tips->OnMouseMove(0, POINT{p.x + 1, p.y}));  // the same cell: nothing new
    EXPECT_EQ(move(2, kNote), "");
    EXPECT_EQ(move(1, kNote), "first note");
    EXPECT_EQ(move(0, kNote), "");  // a header cell has no tip
    // Below the last row no cell is hit: the tip goes, once.
    EXPECT_EQ(move(1, kNote), "first note");
    const RECT last = grid->CalcRectFromRowColExEx(grid->GetRowCount(), kNote);
    EXPECT_TRUE(tips->OnMouseMove(0, POINT{last.left + 2, last.bottom + 10}));
    EXPECT_EQ(tips->GetTipText(), "");
    EXPECT_FALSE(tips->OnMouseMove(0, POINT{last.left + 4, last.bottom + 12}));
}

// Without a tooltip control (its owner is gone) the hooks go on without one.
TEST_F(WndCells, WithoutATooltipControlTheHooksNeedNone) {
    Init();
    CZQGXToolTipCtrlProxy tips(grid.get(), nullptr, 201);
    EXPECT_FALSE(tips.CreateTooltip());
    EXPECT_FALSE(tips.GetTooltipWnd());
    grid->WriteUnlocked(
        [&] { grid->SetStyleRange(CGXRange(1, kNote), CGXStyle().SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, "tip")); });
    EXPECT_TRUE(tips.OnMouseMove(0, CellPoint(1, kNote)));
    EXPECT_EQ(tips.GetTipText(), "tip");
    EXPECT_TRUE(tips.OnMouseMove(0, CellPoint(1, kCheck)));
    tips.OnGridRectChanged();
    EXPECT_FALSE(tips.GetTooltipWnd());
}

}  // namespace
}  // namespace multilist
