// Hit-testing, scrolling, painting and dialog items of the class "GXWND".
#include "GridFixture.h"
#include "gridkit/CGXBitmapButton.h"

#include <algorithm>

using View = GridFixture;

TEST_F(View, HitTestAndClientRowsAgreeWithCellRectangles) {
    grid.SetRowCount(1000);
    grid.ScrollCellInView(500, 2);
    ASSERT_GT(grid.GetTopRow(), 1u);
    RECT rc = grid.CalcRectFromRowColExEx(500, 2);
    ASSERT_FALSE(::IsRectEmpty(&rc));
    POINT mid{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ROWCOL r = 0, c = 0;
    RECT hit{};
    EXPECT_EQ(grid.HitTest(mid, &r, &c, &hit), GX_CELLHIT);
    EXPECT_EQ(r, 500u);
    EXPECT_EQ(c, 2u);
    EXPECT_TRUE(::EqualRect(&hit, &rc));
    EXPECT_EQ(grid.GetRow(grid.CalcClientRowFromPt(mid)), 500u);
    EXPECT_EQ(grid.GetCol(grid.CalcClientColFromPt(mid)), 2u);
    EXPECT_EQ(grid.HitTest(POINT{5, mid.y}, &r, &c), GX_HEADERHIT);
    EXPECT_EQ(c, 0u);
    rc = grid.CalcRectFromRowColExEx(1, 1);  // scrolled away
    EXPECT_TRUE(::IsRectEmpty(&rc));
    // Hidden headers: row 0 and column 0 take no room.
    grid.SetRowHeight(0, 0, 0);
    grid.SetColWidth(0, 0, 0);
    grid.SetTopRow(1);
    EXPECT_EQ(grid.HitTest(POINT{1, 1}, &r, &c), GX_CELLHIT);
    EXPECT_EQ(r, 1u);
}

namespace {
// Counts the cells it formats.
class CountingFormat : public CGXDrawingAndFormatting {
public:
    static inline int calls = 0;
    std::string GXFormatText(const CGXStyle& s, const char* v, int t, CGXGridCore* g, CGXControl* c) override {
        ++calls;
        return "<" + CGXDrawingAndFormatting::GXFormatText(s, v, t, g, c) + ">";
    }
};

struct MemoryCanvas {
    MemoryCanvas(int w, int h) : dc(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        bmp.reset(::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, nullptr, nullptr, 0));
        old = ::SelectObject(dc.get(), bmp.get());
        RECT all{0, 0, w, h};
        HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(dc.get(), &all, magenta);
        ::DeleteObject(magenta);
    }
    ~MemoryCanvas() { ::SelectObject(dc.get(), old); }
    COLORREF At(int x, int y) const { return ::GetPixel(dc.get(), x, y); }
    fw::UniqueHdc dc;
    fw::UniqueBitmap bmp;
    HGDIOBJ old;
};
}  // namespace

TEST_F(View, PaintingFormatsOnlyTheVisibleCellsThroughTheInstalledObject) {
    GXSetDaFTools(new CountingFormat);
    grid.SetRowCount(100000);
    grid.SetValueRange(CGXRange(1, 1), "a");
    MemoryCanvas canvas(600, 400);
    CountingFormat::calls = 0;
    grid.OnGridDraw(canvas.dc.get(), grid.GetGridRect());
    const int visibleCells = int((grid.GetColCount() + 1) * (400 / grid.GetRowHeight(1) + 2));
    EXPECT_GT(CountingFormat::calls, 20);
    EXPECT_LE(CountingFormat::calls, visibleCells);
    std::string shown;
    grid.GetControl(1, 1)->GetControlText(shown, 1, 1, nullptr, grid.LookupStyleRowCol(1, 1));
    EXPECT_EQ(shown, "<a>");
    GXSetDaFTools(nullptr);
    grid.GetControl(1, 1)->GetControlText(shown, 1, 1, nullptr, grid.LookupStyleRowCol(1, 1));
    EXPECT_EQ(shown, "a");
}

TEST_F(View, PaintingStaysInsideTheClipBoxAndShowsInteriorColours) {
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetInterior(RGB(0xC0, 0xC0, 0xC0)).SetReadOnly(TRUE));
    MemoryCanvas canvas(600, 400);
    const RECT cell = grid.CalcRectFromRowColExEx(2, 2);
    grid.OnGridDraw(canvas.dc.get(), cell);
    EXPECT_EQ(canvas.At((cell.left + cell.right) / 2, cell.top + 3), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(canvas.At(cell.left - 2, cell.top + 3), RGB(255, 0, 255));  // outside the clip: untouched
    EXPECT_EQ(canvas.At(cell.left + 3, cell.bottom + 2), RGB(255, 0, 255));
    // Hidden grid lines leave the interior to the cell edge.
    grid.GetProperties()->SetDisplayVertLines(FALSE);
    grid.OnGridDraw(canvas.dc.get(), cell);
    EXPECT_EQ(canvas.At(cell.right - 1, cell.top + 3), RGB(0xC0, 0xC0, 0xC0));
}

// A cell's interior comes from cell -> row -> column -> standard style, and else from the
// grid's background colour; selected cells show the selection colour over every one.
TEST_F(View, CellsWithoutAnInteriorTakeTheBackgroundAndSelectionStaysVisible) {
    constexpr COLORREF base = RGB(250, 250, 250), column = RGB(0xC0, 0xC0, 0xC0), own = RGB(255, 0, 0);
    grid.GetProperties()->SetColor(GX_COLOR_BACKGROUND, base);
    grid.SetStyleRange(CGXRange().SetCols(3), CGXStyle().SetInterior(column));
    grid.SetStyleRange(CGXRange(2, 3), CGXStyle().SetInterior(own));
    grid.SelectRange(CGXRange(4, 1, 4, 3));
    MemoryCanvas canvas(600, 400);
    grid.OnGridDraw(canvas.dc.get(), grid.GetGridRect());
    auto at = [&](ROWCOL r, ROWCOL c) {
        const RECT cell = grid.CalcRectFromRowColExEx(r, c);
        return canvas.At((cell.left + cell.right) / 2, cell.top + 3);
    };
    const COLORREF selection = grid.GetProperties()->GetColor(GX_COLOR_SELECTION);
    const struct {
        ROWCOL row, col;
        COLORREF colour;
    } cases[] = {{1, 1, base}, {1, 3, column}, {2, 3, own}, {4, 1, selection}, {4, 3, selection}};
    for (const auto& c : cases) EXPECT_EQ(at(c.row, c.col), c.colour) << c.row << "," << c.col;
    EXPECT_NE(selection, base);
}

// A bitmap cell draws its bitmap in every paint, into whatever DC the paint uses (it keeps
// the bitmap selected in a DC of its own between paints).
TEST_F(View, ABitmapCellDrawsItsBitmapInEveryPaint) {
    constexpr WORD kBitmapControl = 121;
    grid.RegisterControl(kBitmapControl, new CGXBitmapButton(&grid, nullptr, 32760 /* OBM_CHECK */));
    ASSERT_TRUE(static_cast<CGXBitmapButton*>(grid.GetRegisteredControl(kBitmapControl))->GetBitmap());
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(kBitmapControl));
    const RECT cell = grid.CalcRectFromRowColExEx(2, 2);
    auto pixels = [&](const MemoryCanvas& canvas) {
        std::vector<COLORREF> all;
        for (LONG y = cell.top; y < cell.bottom - 1; ++y)
            for (LONG x = cell.left; x < cell.right - 1; ++x) all.push_back(canvas.At(x, y));
        return all;
    };
    MemoryCanvas first(600, 400), second(600, 400);
    grid.OnGridDraw(first.dc.get(), cell);
    grid.OnGridDraw(second.dc.get(), cell);
    const std::vector<COLORREF> drawn = pixels(first);
    EXPECT_EQ(drawn, pixels(second));
    const COLORREF background = grid.GetProperties()->GetColor(GX_COLOR_BACKGROUND);
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), background), std::ptrdiff_t(drawn.size()));
}

// Modes 1 always, 2 and 3 when needed; 8 adds nothing.
TEST_F(View, ScrollBarModesShowTheVerticalBarAlwaysOrWhenNeeded) {
    const struct {
        UINT mode;
        ROWCOL rows;
        bool shown;
    } cases[] = {{GX_SBMODE_ALWAYS, 5, true},
                 {GX_SBMODE_AUTO, 5, false},
                 {3, 5, false},
                 {3, 1000, true},
                 {3 | GX_SBMODE_ENHANCED, 5, false},
                 {0, 1000, false}};
    for (const auto& c : cases) {
        grid.SetRowCount(c.rows);
        grid.SetScrollBarMode(GX_SB_VERT, c.mode);
        const bool shown = (::GetWindowLongA(grid.GridWnd(), GWL_STYLE) & WS_VSCROLL) != 0;
        EXPECT_EQ(shown, c.shown) << "mode " << c.mode << ", " << c.rows << " rows";
    }
}

TEST_F(View, WritesAndMovesNeedNoPaintButPaintMessagesWork) {
    grid.SetValueRange(CGXRange(1, 1), "x");
    EXPECT_TRUE(::RedrawWindow(grid.GridWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(grid.GridWnd(), &update, FALSE));  // WM_PAINT validated it
    EXPECT_EQ(::SendMessageA(grid.GridWnd(), WM_ERASEBKGND, 0, 0), 1);
}

namespace {
// A dialog template in memory: one "GXWND" item, id 201, with creation data when given.
std::vector<WORD> GridDialogTemplate(const std::vector<WORD>& creationData = {}) {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const char* s) {
        for (; *s; ++s) t.push_back(WORD(*s));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    dword(0);
    t.push_back(1);  // items
    t.insert(t.end(), {0, 0, 200, 100});
    t.push_back(0);  // menu
    t.push_back(0);  // class
    text("grid dialog");
    t.push_back(8);
    text("MS Shell Dlg");
    while (t.size() % 2) t.push_back(0);  // DWORD alignment of the item
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    dword(0);
    t.insert(t.end(), {4, 4, 150, 60, 201});
    text("GXWND");
    text("");
    if (creationData.empty()) {
        t.push_back(0);
    } else {
        t.push_back(WORD(sizeof(WORD) * (creationData.size() + 1)));  // bytes, with this count
        t.insert(t.end(), creationData.begin(), creationData.end());
    }
    return t;
}
}  // namespace

TEST_F(View, ADialogItemOfTheKitClassBecomesAGridWindow) {
    // The dialog manager makes the window without an object, with the item's creation data if any
    // (here one that begins with a zero word).
    for (const std::vector<WORD>& data : {std::vector<WORD>{}, std::vector<WORD>{0, 0x1234, 0}}) {
        SCOPED_TRACE(data.size());
        std::vector<WORD> tpl = GridDialogTemplate(data);
        HWND dlg = ::CreateDialogIndirectParamA(
            ::GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(tpl.data()), m_top,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ASSERT_TRUE(dlg);
        {
            RecordingGrid item;
            ASSERT_TRUE(item.SubclassDlgItem(201, dlg));
            RecordingGrid second;
            EXPECT_FALSE(second.SubclassDlgItem(201, dlg));  // one object per window
            EXPECT_FALSE(second.SubclassDlgItem(999, dlg));
            item.Initialize();
            item.SetRowCount(2);
            item.SetColCount(2);
            item.SetCurrentCell(1, 1);
            ::SetFocus(item.GridWnd());
            ::SendMessageA(item.GridWnd(), WM_CHAR, 'z', 1);
            EXPECT_EQ(item.calls, (Calls{"OnMovedCurrentCell(1,1)", "OnStartEditing(1,1)", "OnModifyCell(1,1)"}));
            const UINT code = UINT(::SendMessageA(item.GridWnd(), WM_GETDLGCODE, 0, 0));
            EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTCHARS), UINT(DLGC_WANTARROWS | DLGC_WANTCHARS));
            // Focus leaving the grid ends the edit.
            ::SetFocus(m_top);
            EXPECT_EQ(item.GetValueRowCol(1, 1), "z");
        }
        // The object's destructor took the window with it.
        EXPECT_FALSE(::GetDlgItem(dlg, 201));
        ::DestroyWindow(dlg);
    }
}
namespace {
// Records the text of every cell painted, in the order painted.
class RecordingFormat : public CGXDrawingAndFormatting {
public:
    static inline std::vector<std::string> texts;
    std::string GXFormatText(const CGXStyle& s, const char* v, int t, CGXGridCore* g, CGXControl* c) override {
        texts.push_back(CGXDrawingAndFormatting::GXFormatText(s, v, t, g, c));
        return texts.back();
    }
};
}  // namespace

// Rows appended below the view change no visible cell: nothing is painted again for them.
TEST_F(View, RowsAppendedBelowTheViewRepaintNoCell) {
    grid.SetRowCount(100);
    ::UpdateWindow(grid.GridWnd());
    GXSetDaFTools(new CountingFormat);
    CountingFormat::calls = 0;
    for (ROWCOL r = 101; r <= 120; ++r) {
        ASSERT_TRUE(grid.InsertRows(grid.GetRowCount() + 1, 1));
        grid.SetValueRange(CGXRange(r, 1), "new");
    }
    ::UpdateWindow(grid.GridWnd());
    EXPECT_EQ(CountingFormat::calls, 0);
    // Rows inserted above the bottom of the view move what shows.
    ASSERT_TRUE(grid.InsertRows(3, 1));
    ::UpdateWindow(grid.GridWnd());
    EXPECT_GT(CountingFormat::calls, 0);
    GXSetDaFTools(nullptr);
}

// Once the whole grid waits for its paint further writes ask for nothing more; the paint
// takes it all, and writes after it are asked for again.
TEST_F(View, WritesAfterAWholeRedrawArePaintedAndLaterWritesAskAgain) {
    ::UpdateWindow(grid.GridWnd());
    grid.Redraw();
    grid.SetValueRange(CGXRange(2, 2), "during");
    GXSetDaFTools(new RecordingFormat);
    RecordingFormat::texts.clear();
    ::UpdateWindow(grid.GridWnd());
    EXPECT_NE(std::find(RecordingFormat::texts.begin(), RecordingFormat::texts.end(), "during"),
              RecordingFormat::texts.end());
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(grid.GridWnd(), &update, FALSE));
    grid.SetValueRange(CGXRange(3, 1), "after");
    ASSERT_TRUE(::GetUpdateRect(grid.GridWnd(), &update, FALSE));
    const RECT cell = grid.CalcRectFromRowColExEx(3, 1);
    EXPECT_TRUE(::EqualRect(&update, &cell));
    RecordingFormat::texts.clear();
    ::UpdateWindow(grid.GridWnd());
    EXPECT_EQ(RecordingFormat::texts, (std::vector<std::string>{"after"}));
    GXSetDaFTools(nullptr);
}

// A list adds its lines one by one to a grid whose scroll bar shows.
TEST_F(View, RowsInsertedOneByOneKeepTheScrollBarRightAndDrawItOnce) {
    grid.SetRowCount(100);
    for (ROWCOL r = 1; r <= 100; ++r) grid.SetValueRange(CGXRange(r, 1), std::to_string(r));
    ::UpdateWindow(grid.GridWnd());
    grid.ncPaints = 0;
    for (ROWCOL r = 101; r <= 150; ++r) {
        ASSERT_TRUE(grid.InsertRows(grid.GetRowCount() + 1, 1));
        grid.SetValueRange(CGXRange(r, 1), std::to_string(r));
    }
    ASSERT_TRUE(grid.InsertRows(1, 1));
    grid.SetValueRange(CGXRange(1, 1), "top");

    RECT client{};
    ::GetClientRect(grid.GridWnd(), &client);
    SCROLLINFO si{sizeof si, SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(grid.GridWnd(), SB_VERT, &si));
    EXPECT_EQ(si.nMin, 1);
    EXPECT_EQ(si.nMax, 151);
    EXPECT_EQ(si.nPos, 1);
    EXPECT_EQ(si.nPage, UINT((client.bottom - grid.GetRowHeight(0)) / grid.GetRowHeight(1)));
    EXPECT_EQ(grid.ncPaints, 0);  // nothing drawn while the rows come
    GXSetDaFTools(new RecordingFormat);
    RecordingFormat::texts.clear();
    ::UpdateWindow(grid.GridWnd());
    EXPECT_EQ(grid.ncPaints, 1);  // the bar drawn once, with the paint
    // The rows from the inserted one on are painted again; the header row has not changed.
    const std::vector<std::string> firstRows(RecordingFormat::texts.begin(),
                                             RecordingFormat::texts.begin() +
                                                 std::min<size_t>(8, RecordingFormat::texts.size()));
    EXPECT_EQ(firstRows, (std::vector<std::string>{"1", "top", "", "", "2", "1", "", ""}));

    // Scrolled to the end, the last rows show and the bar follows.
    grid.SetTopRow(151);
    ASSERT_TRUE(::GetScrollInfo(grid.GridWnd(), SB_VERT, &si));
    EXPECT_EQ(si.nPos, int(grid.GetTopRow()));
    RecordingFormat::texts.clear();
    ::UpdateWindow(grid.GridWnd());
    EXPECT_EQ(grid.ncPaints, 2);
    const std::vector<std::string> lastRow(RecordingFormat::texts.begin() + 4, RecordingFormat::texts.begin() + 8);
    EXPECT_EQ(lastRow, (std::vector<std::string>{std::to_string(grid.GetTopRow()), std::to_string(grid.GetTopRow() - 1),
                                                 "", ""}));
    GXSetDaFTools(nullptr);
}
