// Timing of the grid's scaling: writes, paints and appends must not grow with
// the number of rows, and a full paint must cost no more than a report-view
// ListView showing the same cells. Ratios are measured side by side in one run;
// absolute times mean little.
#include "gridkit/CGXDrawingAndFormatting.h"
#include "gridkit/CGXGridWnd.h"
#include "gridkit/GXKit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr ROWCOL kCols = 5;
constexpr int kWidth = 480, kHeight = 360, kGap = 16;  // every window wholly on a 1024 x 768 screen

double Now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

// Microseconds per call of `f`, averaged over `n` calls.
template <typename F>
double PerCall(int n, F f) {
    const double start = Now();
    for (int i = 0; i < n; ++i) f(i);
    return (Now() - start) * 1e6 / n;
}

// The best of several rounds, so that load from other processes matters less.
template <typename F>
double Best(int rounds, F f) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) best = std::min(best, f());
    return best;
}

// Counts the cells painted (every drawn cell formats its text once).
class CountingFormat : public CGXDrawingAndFormatting {
public:
    static inline long cells = 0;
    std::string GXFormatText(const CGXStyle& s, const char* v, int t, CGXGridCore* g, CGXControl* c) override {
        ++cells;
        return CGXDrawingAndFormatting::GXFormatText(s, v, t, g, c);
    }
};

// Counts its WM_PAINT messages.
class CountingGrid : public CGXGridWnd {
public:
    long paints = 0;
    bool ProcessWindowMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override {
        if (msg == WM_PAINT) ++paints;
        return CGXGridWnd::ProcessWindowMessage(msg, w, l, result);
    }
};

// The ListView's WM_PAINT messages, through a window subclass.
long g_listPaints = 0;
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK CountingListProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_PAINT) ++g_listPaints;
    return ::CallWindowProcA(g_listProc, wnd, msg, w, l);
}

std::string CellText(ROWCOL c) { return "v" + std::to_string(c); }

void Fill(CGXGridWnd& grid, ROWCOL from, ROWCOL to) {
    for (ROWCOL r = from; r <= to; ++r)
        for (ROWCOL c = 1; c <= grid.GetColCount(); ++c)
            grid.SetValueRange(CGXRange(r, c), CellText(c), gxOverride, GX_NOUPDATE);
}

// Writes to rows 1..`rows`, far apart from one write to the next, from a painted grid (a
// grid already waiting for a whole paint asks for nothing more).
double WriteCost(CGXGridWnd& grid, ROWCOL rows) {
    ::UpdateWindow(grid.GridWnd());
    return PerCall(20000, [&](int i) {
        grid.SetValueRange(CGXRange(1 + ROWCOL(i) * 7919 % rows, 1 + ROWCOL(i) % kCols), "12.5");
    });
}

// Colours of whole columns and of the standard style, where a list keeps its base and
// disabled-column colours: neither may cost more with more rows.
double StyleCost(CGXGridWnd& grid) {
    ::UpdateWindow(grid.GridWnd());
    return PerCall(2000, [&](int i) {
        const COLORREF colour = i % 2 ? RGB(250, 250, 250) : RGB(255, 255, 255);
        grid.SetStyleRange(CGXRange().SetCols(1 + ROWCOL(i) % kCols), CGXStyle().SetInterior(colour));
        grid.ChangeStandardStyle(CGXStyle().SetInterior(colour));
    });
}

// A full paint, as the library's windows get it: invalidate, then paint now.
struct Paint {
    double us = 0;      // per paint
    double paints = 0;  // WM_PAINT per paint asked for: 1 when each one painted
    double cells = 0;   // cells drawn per paint
};
template <typename PaintCount>
Paint PaintCost(HWND wnd, PaintCount paintCount) {
    constexpr int n = 50;
    const long paints = paintCount(), cells = CountingFormat::cells;
    Paint p;
    p.us = PerCall(n, [&](int) {
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    p.paints = double(paintCount() - paints) / n;
    p.cells = double(CountingFormat::cells - cells) / n;
    return p;
}
Paint BestPaint(int rounds, HWND wnd, CountingGrid& grid) {
    Paint best{1e300};
    for (int round = 0; round < rounds; ++round) {
        const Paint p = PaintCost(wnd, [&] { return grid.paints; });
        if (p.us < best.us) best = p;
    }
    return best;
}

// Appends `rows` rows one at a time to an empty grid and fills them, the way a
// list adds its lines; microseconds per row.
double AppendCost(CGXGridWnd& grid, ROWCOL rows) {
    grid.SetRowCount(0);
    const std::string texts[kCols] = {CellText(1), CellText(2), CellText(3), CellText(4), CellText(5)};
    return PerCall(int(rows), [&](int) {
        const ROWCOL row = grid.GetRowCount() + 1;
        grid.InsertRows(row, 1);
        for (ROWCOL c = 1; c <= kCols; ++c) grid.SetValueRange(CGXRange(row, c), texts[c - 1]);
    });
}

// A report-view ListView with the grid's rows, columns, texts and sizes: row
// numbers in the first column, "v1".."v5" in the others, grid lines.
HWND MakeListView(HWND parent, const RECT& r, const CGXGridWnd& grid, ROWCOL rows) {
    HWND lv =
        ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (!lv) return nullptr;
    ListView_SetExtendedListViewStyle(lv, LVS_EX_GRIDLINES);
    // A small image list as tall as a grid row makes the items as tall as the grid's rows.
    HIMAGELIST images = ImageList_Create(1, std::max(1, grid.GetRowHeight(1) - 1), ILC_COLOR32, 0, 1);
    ListView_SetImageList(lv, images, LVSIL_SMALL);  // the ListView destroys it
    const std::string heads[] = {"", "A", "B", "C", "D", "E"};
    for (int c = 0; c <= int(kCols); ++c) {
        LVCOLUMNA col{LVCF_TEXT | LVCF_WIDTH};
        col.cx = grid.GetColWidth(ROWCOL(c));
        col.pszText = const_cast<char*>(heads[c].c_str());
        ::SendMessageA(lv, LVM_INSERTCOLUMNA, WPARAM(c), LPARAM(&col));
    }
    for (ROWCOL row = 1; row <= rows; ++row) {
        std::string number = std::to_string(row);
        LVITEMA item{LVIF_TEXT};
        item.iItem = int(row - 1);
        item.pszText = number.data();
        ::SendMessageA(lv, LVM_INSERTITEMA, 0, LPARAM(&item));
        for (ROWCOL c = 1; c <= kCols; ++c) {
            std::string text = CellText(c);
            item.iSubItem = int(c);
            item.pszText = text.data();
            ::SendMessageA(lv, LVM_SETITEMTEXTA, WPARAM(row - 1), LPARAM(&item));
        }
    }
    return lv;
}

bool WhollyOnScreen(HWND wnd) {
    RECT r{}, screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}, both{};
    ::GetWindowRect(wnd, &r);
    return ::IntersectRect(&both, &r, &screen) && ::EqualRect(&both, &r);
}

bool g_allOk = true;
void PrintValue(const char* what, double us, const std::string& note) {
    std::printf("%-44s %10.3f us  %s\n", what, us, note.c_str());
}
void PrintRatio(const char* what, double us, double ratio, double goal, bool inclusive, const std::string& note = {}) {
    const bool ok = inclusive ? ratio <= goal : ratio < goal;
    g_allOk = g_allOk && ok;
    std::printf("%-44s %10.3f us  ratio %.2f (goal %s %.1f) %s%s%s\n", what, us, ratio, inclusive ? "<=" : "<", goal,
                ok ? "ok" : "over", note.empty() ? "" : "  ", note.c_str());
}
std::string Painted(const Paint& p, int rows = 0) {
    char text[96];
    if (rows) std::snprintf(text, sizeof text, "%.2f WM_PAINT per paint, %d rows shown", p.paints, rows);
    else std::snprintf(text, sizeof text, "%.2f WM_PAINT, %.0f cells per paint", p.paints, p.cells);
    return text;
}
}  // namespace

int main() {
    GXInit(::GetModuleHandleA(nullptr));
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    GXSetDaFTools(new CountingFormat);
    HWND top = ::CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kWidth + kGap,
                                 2 * kHeight + kGap, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    CountingGrid small, big;
    if (!top || !small.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, top, 201) ||
        !big.Create(WS_CHILD | WS_VISIBLE, RECT{kWidth + kGap, 0, 2 * kWidth + kGap, kHeight}, top, 202)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    for (CGXGridWnd* g : {&small, &big}) {
        g->Initialize();
        g->SetColCount(kCols);
    }
    small.SetRowCount(100);
    Fill(small, 1, 100);
    const double fillStart = Now();
    big.SetRowCount(100000);
    Fill(big, 1, 100000);
    const double fillSeconds = Now() - fillStart;

    HWND list = MakeListView(top, RECT{0, kHeight + kGap, kWidth, 2 * kHeight + kGap}, small, 100);
    if (!list) {
        std::fprintf(stderr, "no ListView\n");
        return 1;
    }
    g_listProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingListProc)));
    ::UpdateWindow(top);

    Paint paint100{1e300}, paint100k{1e300}, paintList{1e300};
    for (int round = 0; round < 7; ++round) {
        const Paint s = PaintCost(small.GridWnd(), [&] { return small.paints; });
        const Paint b = PaintCost(big.GridWnd(), [&] { return big.paints; });
        const Paint l = PaintCost(list, [] { return g_listPaints; });
        if (s.us < paint100.us) paint100 = s;
        if (b.us < paint100k.us) paint100k = b;
        if (l.us < paintList.us) paintList = l;
    }
    small.SetRowCount(1000);
    Fill(small, 101, 1000);
    // In the small grid its first thousand rows are all of it.
    double write1k = 1e300, write100k = 1e300, spread100k = 1e300;
    for (int round = 0; round < 7; ++round) {
        write1k = std::min(write1k, WriteCost(small, 1000));
        write100k = std::min(write100k, WriteCost(big, 1000));
        spread100k = std::min(spread100k, WriteCost(big, 100000));
    }
    double style1k = 1e300, style100k = 1e300;
    for (int round = 0; round < 7; ++round) {
        style1k = std::min(style1k, StyleCost(small));
        style100k = std::min(style100k, StyleCost(big));
    }
    big.SetTopRow(50000);
    const Paint paintMid = BestPaint(7, big.GridWnd(), big);

    const double append1k = Best(5, [&] { return AppendCost(small, 1000); });
    const double append100k = AppendCost(big, 100000);

    const int listRows = int(::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    const bool onScreen = WhollyOnScreen(small.GridWnd()) && WhollyOnScreen(big.GridWnd()) && WhollyOnScreen(list);
    std::printf("%-44s %s\n", "windows wholly on the screen:", onScreen ? "yes" : "NO");
    std::printf("%-44s %10.3f s\n", "fill 100000 x 5 cells:", fillSeconds);
    PrintValue("SetValueRange, 1000 rows:", write1k, "");
    PrintRatio("SetValueRange, 100000 rows, rows 1-1000:", write100k, write100k / write1k, 1.5, false);
    PrintRatio("SetValueRange, 100000 rows, all rows:", spread100k, spread100k / write1k, 1.5, false);
    PrintValue("column and standard colour, 1000 rows:", style1k, "");
    PrintRatio("column and standard colour, 100000 rows:", style100k, style100k / style1k, 1.5, false);
    PrintValue("full paint, 100 rows:", paint100.us, Painted(paint100));
    PrintRatio("full paint, 100000 rows:", paint100k.us, paint100k.us / paint100.us, 1.5, false, Painted(paint100k));
    // Scrolled down, the row headers show longer numbers: text drawing, not the row count.
    PrintRatio("full paint, 100000 rows at row 50000:", paintMid.us, paintMid.us / paint100.us, 1.5, false,
               Painted(paintMid));
    PrintValue("full paint, ListView, 100 rows:", paintList.us,
               Painted(paintList, listRows) + ", grid rows " + std::to_string(small.GetRowHeight(1)) + " px");
    PrintRatio("full paint, grid / ListView:", paint100.us, paint100.us / paintList.us, 1.0, true);
    PrintValue("append a row and its cells, 1000 rows:", append1k, "per row");
    PrintRatio("append a row and its cells, 100000 rows:", append100k, append100k / append1k, 1.5, false, "per row");

    const bool painted = paint100.paints == 1 && paint100k.paints == 1 && paintMid.paints == 1 &&
                         paintList.paints == 1 && paint100.cells > 0 && paint100.cells == paint100k.cells;
    if (!painted) std::printf("A MEASURED PAINT DID NOT PAINT ALL ITS CELLS\n");
    const bool ok = painted && g_allOk;
    std::printf("%s\n", ok ? "scaling ok" : "SCALING REGRESSION");
    GXSetDaFTools(nullptr);
    ::DestroyWindow(top);
    return ok ? 0 : 2;
}
