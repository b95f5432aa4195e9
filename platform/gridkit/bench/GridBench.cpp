// Timing of the grid's scaling: a write and a full paint must not grow with the
// number of rows. Ratios are measured in one run; absolute times mean little.
#include "gridkit/CGXGridWnd.h"
#include "gridkit/GXKit.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
double Now() {
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; ::QueryPerformanceFrequency(&f); return f; }();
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

void Fill(CGXGridWnd& grid, ROWCOL from, ROWCOL to) {
    for (ROWCOL r = from; r <= to; ++r)
        for (ROWCOL c = 1; c <= grid.GetColCount(); ++c)
            grid.SetValueRange(CGXRange(r, c), "v" + std::to_string(c), gxOverride, GX_NOUPDATE);
}

// The same cells in every grid (rows 1 to 1000), so that only the row count differs.
double WriteCost(CGXGridWnd& grid) {
    return PerCall(20000, [&](int i) {
        grid.SetValueRange(CGXRange(1 + ROWCOL(i * 7919) % 1000, 1 + ROWCOL(i) % 5), "12.5");
    });
}

double PaintCost(CGXGridWnd& grid) {
    HWND wnd = grid.GridWnd();
    return PerCall(50, [&](int) { ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
}
}  // namespace

// The best of several rounds, taken in turn from each grid, so that load from
// other processes hits both sides alike.
template <typename F>
double Best(F f) {
    double best = 1e300;
    for (int round = 0; round < 7; ++round) best = std::min(best, f());
    return best;
}

int main() {
    GXInit(::GetModuleHandleA(nullptr));
    HWND top = ::CreateWindowExA(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1300, 480, nullptr,
                                 nullptr, ::GetModuleHandleA(nullptr), nullptr);
    CGXGridWnd small, big;
    if (!top || !small.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400}, top, 201) ||
        !big.Create(WS_CHILD | WS_VISIBLE, RECT{650, 0, 1250, 400}, top, 202)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    for (CGXGridWnd* g : {&small, &big}) {
        g->Initialize();
        g->SetColCount(5);
    }
    small.SetRowCount(100);
    Fill(small, 1, 100);
    const double fillStart = Now();
    big.SetRowCount(100000);
    Fill(big, 1, 100000);
    const double fillSeconds = Now() - fillStart;

    double paint100 = 1e300, paint100k = 1e300;
    for (int round = 0; round < 7; ++round) {
        paint100 = std::min(paint100, PaintCost(small));
        paint100k = std::min(paint100k, PaintCost(big));
    }
    small.SetRowCount(1000);
    Fill(small, 101, 1000);
    double write1k = 1e300, write100k = 1e300;
    for (int round = 0; round < 7; ++round) {
        write1k = std::min(write1k, WriteCost(small));
        write100k = std::min(write100k, WriteCost(big));
    }
    big.SetTopRow(50000);
    const double paintMid = Best([&] { return PaintCost(big); });

    std::printf("fill 100000 x 5 cells:               %.3f s\n", fillSeconds);
    std::printf("SetValueRange, 1000 rows:            %.3f us\n", write1k);
    std::printf("SetValueRange, 100000 rows:          %.3f us   ratio %.2f\n", write100k, write100k / write1k);
    std::printf("full paint, 100 rows:                %.1f us\n", paint100);
    std::printf("full paint, 100000 rows:             %.1f us   ratio %.2f\n", paint100k, paint100k / paint100);
    // Scrolled down, the row headers show longer numbers: text drawing, not the row count.
    std::printf("full paint, 100000 rows at row 50000: %.1f us  ratio %.2f\n", paintMid, paintMid / paint100);
    const bool ok = write100k / write1k < 1.5 && paint100k / paint100 < 1.5;
    std::printf("%s\n", ok ? "scaling ok" : "SCALING REGRESSION");
    ::DestroyWindow(top);
    return ok ? 0 : 2;
}
