// CGXGridCore: geometry and scrolling, rows and columns alike through Axis.
#include "gridkit/CGXGridCore.h"

#include <algorithm>

// ---------------------------------------------------------------- axes

ROWCOL CGXGridCore::Axis::Count() const { return IsRows() ? m_grid.GetRowCount() : m_grid.GetColCount(); }

// A stored size wins. Without one, index 0 falls back to headerSize and then to defaultSize, other
// indexes to defaultSize. Indexes outside the grid have size 0, the same as hidden ones.
int CGXGridCore::Axis::Size(ROWCOL i) const {
    if (i == GX_INVALID || i > Count()) return 0;
    const AxisState& state = m_grid.m_axes[Index(m_dir)];
    const std::optional<int> stored = IsRows() ? m_grid.m_data.GetRowHeight(i) : m_grid.m_data.GetColWidth(i);
    return stored.value_or(i == 0 ? state.headerSize.value_or(state.defaultSize) : state.defaultSize);
}

ROWCOL CGXGridCore::Axis::First() const { return m_grid.m_axes[Index(m_dir)].first; }

// An empty axis still gives 1, so the first index never becomes 0, the header.
ROWCOL CGXGridCore::Axis::Clamp(ROWCOL i) const { return std::clamp<ROWCOL>(i, 1, std::max<ROWCOL>(Count(), 1)); }

// Takes up to |step| steps over indexes of nonzero size. From 2 with step 1 and row 3 of height 0
// the result is 4.
ROWCOL CGXGridCore::Axis::NextVisible(ROWCOL i, int step) const {
    for (int n = std::abs(step); n > 0; --n) {
        ROWCOL probe = i;
        do {
            // At the edge the result is i, the last visible index reached, not the probe, which
            // may stand on a hidden one.
            if (step < 0 ? probe <= 1 : probe >= Count()) return i;
            probe = step < 0 ? probe - 1 : probe + 1;
        } while (Size(probe) == 0);
        i = probe;
    }
    return i;
}

int CGXGridCore::Axis::Extent() const {
    const RECT r = m_grid.GetGridRect();
    return IsRows() ? r.bottom : r.right;
}

// Gives the pixel position, or -1 if the index does not start inside the client area. With a
// header of 20, sizes of 18 and First() at 5, index 7 starts at 20 + 18 + 18 = 56.
int CGXGridCore::Axis::Offset(ROWCOL i) const {
    if (i == 0) return 0;
    if (i == GX_INVALID || i < First() || i > Count()) return -1;
    const int end = Extent();
    int at = Size(0);
    for (ROWCOL k = First(); k < i; ++k) {
        at += Size(k);
        if (at >= end) return -1;
    }
    return at < end ? at : -1;
}

// Counts from the first scrolled index, which is client index 1; the header is 0. With a header of
// 20 and sizes of 18, coordinate 40 passes 38 and falls short of 56, so the result is 2. A hidden
// index adds nothing to the position but still counts.
ROWCOL CGXGridCore::Axis::ClientIndexAt(int coord) const {
    if (coord < 0 || coord >= Extent()) return GX_INVALID;
    int at = Size(0);
    if (coord < at) return 0;
    for (ROWCOL k = First(), client = 1; k <= Count(); ++k, ++client) {
        at += Size(k);
        if (coord < at) return client;
    }
    return GX_INVALID;
}

ROWCOL CGXGridCore::Axis::FromClient(ROWCOL clientIndex) const {
    if (clientIndex == GX_INVALID) return GX_INVALID;
    if (clientIndex == 0) return 0;
    // Undoes the count of ClientIndexAt: with First() at 5, client index 2 is 5 + 2 - 1 = 6.
    const ROWCOL i = First() + clientIndex - 1;
    return i <= Count() ? i : GX_INVALID;
}

// With 50 pixels after the header and sizes of 18, the sums are 18, 36 and 54: two fit, or three
// with partial. Hidden indexes are counted too.
ROWCOL CGXGridCore::Axis::VisibleCount(bool partial) const {
    const int avail = Extent() - Size(0);
    int used = 0;
    ROWCOL n = 0;
    for (ROWCOL k = First(); k <= Count(); ++k) {
        used += Size(k);
        if (used > avail) return partial ? n + 1 : n;
        ++n;
    }
    return n;
}

// Finds the smallest first index that still shows i completely. With 50 pixels and sizes of 18,
// index 9 can share the view with 8 but not with 7, so the result is 8. An index larger than the
// view stays its own first.
ROWCOL CGXGridCore::Axis::FirstShowing(ROWCOL i) const {
    const int avail = Extent() - Size(0);
    ROWCOL first = i;
    int used = Size(i);
    while (first > 1 && used + Size(first - 1) <= avail) used += Size(--first);
    return first;
}

CGXRange CGXGridCore::Axis::From(ROWCOL i) const {
    // The open end is GX_INVALID - 1, because GX_INVALID itself stands for no index.
    return IsRows() ? CGXRange(i, 0, GX_INVALID - 1, GX_INVALID - 1) : CGXRange(0, i, GX_INVALID - 1, GX_INVALID - 1);
}

// ---------------------------------------------------------------- view

BOOL CGXGridCore::LockUpdate(BOOL lock) {
    const BOOL old = m_bLockUpdate;
    m_bLockUpdate = lock != FALSE;
    // Scroll bar and redraw requests are dropped while locked, so the change to unlocked has to
    // catch up on both.
    if (old && !lock) {
        UpdateScrollbars();
        Redraw();
    }
    return old;
}

void CGXGridCore::Redraw(UINT flags) {
    // Once the whole client area is invalid, further requests add nothing and are skipped, here
    // and in the two methods below.
    if (flags == GX_NOUPDATE || m_bLockUpdate || !m_hWnd || m_bAllInvalid) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    m_bAllInvalid = true;
}

void CGXGridCore::InvalidateCell(ROWCOL row, ROWCOL col) {
    if (m_bLockUpdate || !m_hWnd || m_bAllInvalid) return;
    RECT r = CalcRectFromRowColExEx(row, col);
    if (!::IsRectEmpty(&r)) ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CGXGridCore::InvalidateRange(const CGXRange& range) {
    if (m_bLockUpdate || !m_hWnd || m_bAllInvalid) return;
    const CGXRange cells = range.Expanded(GetRowCount(), GetColCount());
    if (!cells.IsValid()) return;
    const RECT client = GetGridRect();
    RECT area{};
    // Only visible cells are looked at.
    const Axis cols = Along(Dir::Cols);
    // Gathers the shown cells of the range into one bounding rectangle, so there is a single
    // InvalidateRect call.
    Along(Dir::Rows).ForEachShown(client.bottom, [&](ROWCOL r, int y, int h) {
        if (r < cells.top || r > cells.bottom) return;
        cols.ForEachShown(client.right, [&](ROWCOL c, int x, int w) {
            if (c < cells.left || c > cells.right) return;
            const RECT cell{x, y, x + w, y + h};
            ::UnionRect(&area, &area, &cell);
        });
    });
    if (!::IsRectEmpty(&area)) ::InvalidateRect(m_hWnd, &area, FALSE);
}

// Without a window the rectangle is empty, so both axes have an extent of 0 and no point hits a
// cell.
RECT CGXGridCore::GetGridRect() const {
    RECT r{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &r);
    return r;
}

RECT CGXGridCore::CalcRectFromRowColExEx(ROWCOL row, ROWCOL col) const {
    const int y = Along(Dir::Rows).Offset(row), x = Along(Dir::Cols).Offset(col);
    if (x < 0 || y < 0) return RECT{};
    return RECT{x, y, x + GetColWidth(col), y + GetRowHeight(row)};
}

int CGXGridCore::HitTest(POINT pt, ROWCOL* row, ROWCOL* col, RECT* rect) const {
    // Goes from point to client index to grid index. Both outputs are written even for GX_NOHIT,
    // where one may still hold a usable index.
    const ROWCOL r = GetRow(CalcClientRowFromPt(pt)), c = GetCol(CalcClientColFromPt(pt));
    if (row) *row = r;
    if (col) *col = c;
    if (r == GX_INVALID || c == GX_INVALID) {
        if (rect) *rect = RECT{};
        return GX_NOHIT;
    }
    if (rect) *rect = CalcRectFromRowColExEx(r, c);
    return r == 0 || c == 0 ? GX_HEADERHIT : GX_CELLHIT;
}

void CGXGridCore::SetFirst(Dir dir, ROWCOL i, UINT flags) {
    // Clamped here, so callers such as OnScroll may ask for positions beyond the end.
    i = Along(dir).Clamp(i);
    ROWCOL& first = m_axes[Index(dir)].first;
    if (i == first) return;
    first = i;
    // The cell under an open editor has shifted, so the editor is refreshed.
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    UpdateScrollbars();
    Redraw(flags);
}

BOOL CGXGridCore::ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags, BOOL) {
    if (!InGrid(row, col)) return FALSE;
    for (Dir dir : {Dir::Rows, Dir::Cols}) {
        const Axis axis = Along(dir);
        const ROWCOL i = axis.Of(row, col);
        if (i == 0) continue;
        // An index before the view becomes the first one. One after it scrolls just far enough to
        // show completely; if it already does, FirstShowing is not above First() and nothing
        // moves.
        if (i < axis.First()) SetFirst(dir, i, flags);
        else if (const ROWCOL first = axis.FirstShowing(i); first > axis.First()) SetFirst(dir, first, flags);
    }
    return TRUE;
}

void CGXGridCore::SetScrollBarMode(int bar, UINT mode, BOOL redraw) {
    if (bar == GX_SB_HORZ || bar == GX_SB_BOTH) m_axes[Index(Dir::Cols)].scrollMode = mode;
    if (bar == GX_SB_VERT || bar == GX_SB_BOTH) m_axes[Index(Dir::Rows)].scrollMode = mode;
    UpdateScrollbars();
    if (redraw) Redraw();
}

void CGXGridCore::UpdateScrollbars() {
    // Showing or hiding a bar changes the client size, which can lead back here through
    // OnSizeChanged. The depth limit stops two bars from switching each other on and off without
    // end.
    if (!m_hWnd || m_bLockUpdate || m_nScrollBarDepth > 2) return;
    ++m_nScrollBarDepth;
    bool shown = false;
    for (Dir dir : {Dir::Cols, Dir::Rows}) {
        const Axis axis = Along(dir);
        const UINT mode = m_axes[Index(dir)].scrollMode;
        const ROWCOL count = axis.Count(), pos = axis.First(), page = axis.VisibleCount(false);
        // With 100 rows, position 95 and a page of 6, the remaining 100 - 95 + 1 = 6 rows fit, but
        // the bar is still needed to scroll back, hence pos > 1.
        const bool needed = count > 0 && (page < count - pos + 1 || pos > 1);
        // 1 always, 2 and 3 when needed (3 is 1 | 2: the automatic bit wins).
        const bool show = (mode & GX_SBMODE_AUTO) ? needed : (mode & GX_SBMODE_ALWAYS) != 0;
        const int bar = axis.IsRows() ? SB_VERT : SB_HORZ;
        ::ShowScrollBar(m_hWnd, bar, show);
        if (!show) continue;
        shown = true;
        // SIF_DISABLENOSCROLL greys out a bar with nothing to scroll instead of hiding it, which a
        // bar in the constant mode relies on.
        SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL};
        si.nMin = 1;
        si.nMax = int(std::max<ROWCOL>(count, 1));
        si.nPage = UINT(std::max<ROWCOL>(page, 1));
        si.nPos = int(pos);
        // Not drawn here: rows inserted one by one would draw the bar once each.
        ::SetScrollInfo(m_hWnd, bar, &si, FALSE);
    }
    if (shown) InvalidateScrollBars();
    --m_nScrollBarDepth;
}

void CGXGridCore::InvalidateScrollBars() {
    if (m_bScrollBarsInvalid) return;
    // The non-client area: the window's rectangle less the client area, in client coordinates.
    RECT window{};
    const RECT client = GetGridRect();
    ::GetWindowRect(m_hWnd, &window);
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&window), 2);
    fw::UniqueRgn frame(::CreateRectRgnIndirect(&window)), inside(::CreateRectRgnIndirect(&client));
    if (!frame || !inside || ::CombineRgn(frame.get(), frame.get(), inside.get(), RGN_DIFF) == ERROR) return;
    // Remembered just on success, so a failed request is tried again by the next call.
    m_bScrollBarsInvalid = ::RedrawWindow(m_hWnd, nullptr, frame.get(), RDW_INVALIDATE | RDW_FRAME) != FALSE;
}

void CGXGridCore::OnScroll(int bar, UINT code) {
    const Dir dir = bar == SB_VERT ? Dir::Rows : Dir::Cols;
    const Axis axis = Along(dir);
    const ROWCOL pos = axis.First();
    // Columns page by one column, rows by what the client area shows.
    const ROWCOL page = std::max<ROWCOL>(axis.IsRows() ? axis.VisibleCount(false) : 1, 1);
    ROWCOL next = pos;
    switch (LOWORD(code)) {
    case SB_LINEUP: next = pos > 1 ? pos - 1 : 1; break;
    case SB_LINEDOWN: next = pos + 1; break;
    // Compared before subtracting, so the position cannot drop below 1: position 5 with a page of
    // 8 gives 1.
    case SB_PAGEUP: next = pos > page ? pos - page : 1; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_TOP: next = 1; break;
    case SB_BOTTOM: next = axis.Count(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The position is read from the bar because the scroll message carries just 16 bits of it,
        // too few for rows beyond 65535.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS};
        ::GetScrollInfo(m_hWnd, bar, &si);
        next = ROWCOL(std::max(1, si.nTrackPos));
        break;
    }
    default: return;
    }
    SetFirst(dir, next, GX_SMART);
}

void CGXGridCore::OnSizeChanged() {
    // The bars come first, since showing or hiding them changes the client area that the editor
    // and the redraw depend on.
    UpdateScrollbars();
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    Redraw();
}
