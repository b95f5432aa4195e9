// CGXGridCore: painting the visible cells through a back buffer.
#include "gridkit/CGXGridCore.h"
#include "gridkit/GXSelectObject.h"

#include <algorithm>

// ---------------------------------------------------------------- painting

std::string CGXGridCore::HeaderLabel(ROWCOL row, ROWCOL col) const {
    // Row 0 and column 0 hold the headers. Their shared corner has no label, and the other row
    // headers show the plain row number.
    if (row == 0 && col == 0) return {};
    if (col == 0) return std::to_string(row);
    std::string label;  // A..Z, AA..
    // Letters count without a zero digit, so 1 is taken off before each division. Column 26 gives
    // Z, 27 gives AA, 28 gives AB and 703 gives AAA. The last letter comes out first, hence the
    // insertion at the front.
    for (ROWCOL n = col; n > 0; n = (n - 1) / 26) label.insert(label.begin(), char('A' + (n - 1) % 26));
    return label;
}

// The control paints inside the rectangle less the pixels reserved for lines; the lines then fill
// the strips left at the right and bottom edges.
void CGXGridCore::DrawCell(HDC dc, ROWCOL row, ROWCOL col, const RECT& rect) {
    CGXControl* ctl = GetControl(row, col);
    if (!ctl) return;
    // Not m_lookupStyle: a control's Draw may look styles up itself.
    CGXStyle& style = m_paintStyle;
    ComposeInto(row, col, style, true);
    const bool header = row == 0 || col == 0;
    // A header with a value in its style keeps it; the number or letters are only the fallback.
    if (header && !style.GetIncludeValue()) style.SetValue(HeaderLabel(row, col));
    // Cells without an interior of their own (nor of row, column or standard style) take the
    // grid's background; selected cells show the selection colour.
    if (!header && IsSelectedRowCol(row, col) && !IsCurrentCell(row, col))
        style.SetInterior(GetProperties()->GetColor(GX_COLOR_SELECTION));
    else if (!style.GetIncludeInterior()) style.SetInterior(GetProperties()->GetColor(GX_COLOR_BACKGROUND));
    // Each line costs the control one pixel: a cell 60 wide leaves 59 when vertical lines show.
    // Headers keep both lines whatever the properties say.
    RECT inner = rect;
    CGXProperties* props = GetProperties();
    if (header || props->GetDisplayVertLines()) inner.right -= 1;
    if (header || props->GetDisplayHorzLines()) inner.bottom -= 1;
    ctl->Draw(dc, inner, row, col, style, &GetStandardStyle());
    GXSelectObject pen(dc, LookupPen(props->GetColor(header ? GX_COLOR_HEADERLINES : GX_COLOR_GRIDLINES)));
    // The two rectangles differ only where a line was reserved, so this test also tells whether to
    // draw it. LineTo leaves out its end point, so running to rect.bottom ends on the cell's last
    // pixel.
    if (inner.right < rect.right) {
        ::MoveToEx(dc, rect.right - 1, rect.top, nullptr);
        ::LineTo(dc, rect.right - 1, rect.bottom);
    }
    if (inner.bottom < rect.bottom) {
        ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
        ::LineTo(dc, rect.right, rect.bottom - 1);
    }
    // The frame is two pixels thick, drawn as two nested one-pixel frames, and is left out while
    // the cell's control is active.
    if (!header && IsCurrentCell(row, col) && !ctl->IsActive()) {
        RECT frame = inner;
        HBRUSH b = LookupBrush(props->GetColor(GX_COLOR_CURRENTCELL));
        ::FrameRect(dc, &frame, b);
        ::InflateRect(&frame, -1, -1);
        ::FrameRect(dc, &frame, b);
    }
}

void CGXGridCore::OnGridDraw(HDC dc, const RECT& clip) {
    const RECT client = GetGridRect();
    ::FillRect(dc, &clip, LookupBrush(GetProperties()->GetColor(GX_COLOR_BACKGROUND)));
    // The header row, then from the top row until the client area or the clip box ends.
    const Axis cols = Along(Dir::Cols);
    Along(Dir::Rows).ForEachShown(std::min(client.bottom, clip.bottom), [&](ROWCOL row, int y, int h) {
        // The bottom edge is exclusive, so a row that ends exactly at clip.top shares no pixel
        // with the clip box. Rows of height 0 are skipped too.
        if (h == 0 || y + h <= clip.top) return;
        cols.ForEachShown(std::min(client.right, clip.right), [&](ROWCOL col, int x, int w) {
            if (w > 0 && x + w > clip.left) DrawCell(dc, row, col, RECT{x, y, x + w, y + h});
        });
    });
}

// Cells are drawn into a memory bitmap and copied in one step, so half-drawn ones never reach the
// screen. The bitmap uses client coordinates, which lets clip serve as both source and target.
void CGXGridCore::PaintBuffered(HDC dc, const RECT& clip) {
    const RECT client = GetGridRect();
    // An empty client area still asks for one pixel, because a zero size would yield a monochrome
    // bitmap.
    const SIZE need{std::max(1L, client.right), std::max(1L, client.bottom)};
    // The buffer is kept between paints and replaced when either side is too small. One of 800 x
    // 600 serves a client of 640 x 480, but 640 x 700 makes a new one of just that size.
    if (!m_memDC || need.cx > m_memSize.cx || need.cy > m_memSize.cy) {
        // A bitmap must not be deleted while it is selected, so the original one goes back first.
        if (m_memDC && m_memOldBitmap) ::SelectObject(m_memDC.get(), m_memOldBitmap);
        m_memDC.reset(::CreateCompatibleDC(dc));
        // Made for dc and not for the memory context, whose initial bitmap is monochrome and would
        // make this one so too.
        m_memBitmap.reset(::CreateCompatibleBitmap(dc, need.cx, need.cy));
        if (!m_memDC || !m_memBitmap) {
            m_memDC.reset();
            m_memBitmap.reset();
            OnGridDraw(dc, clip);  // no buffer: paint directly
            return;
        }
        m_memOldBitmap = ::SelectObject(m_memDC.get(), m_memBitmap.get());
        m_memSize = need;
    }
    OnGridDraw(m_memDC.get(), clip);
    ::BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, m_memDC.get(), clip.left,
             clip.top, SRCCOPY);
}
