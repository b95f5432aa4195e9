#include "gridkit/CGXGridCore.h"

#include "gridkit/CGXCheckBox.h"
#include "gridkit/CGXComboBox.h"
#include "gridkit/CGXEditControl.h"
#include "gridkit/CGXStatic.h"
#include "gridkit/CGXToolTipCtrlProxy.h"

#include <algorithm>

namespace {
// The first style of cell -> row -> column -> standard that sets an attribute.
// Headers take no row or column style.
template <typename Has>
const CGXStyle* Cascade(const CGXData& d, ROWCOL r, ROWCOL c, Has has) {
    if (const CGXStyle* s = d.FindCellStyle(r, c); s && has(*s)) return s;
    if (r > 0 && c > 0) {
        if (const CGXStyle* s = d.FindRowStyle(r); s && has(*s)) return s;
        if (const CGXStyle* s = d.FindColStyle(c); s && has(*s)) return s;
    }
    return has(d.StandardStyle()) ? &d.StandardStyle() : nullptr;
}

bool KeyDown(int vk) { return ::GetKeyState(vk) < 0; }
}  // namespace

// Counts the nesting of the end-of-edit and leave hooks: a move started from
// inside them must not run them again for the same cell.
struct CGXGridCore::LeaveGuard {
    explicit LeaveGuard(int& n) : m_n(n) { ++m_n; }
    ~LeaveGuard() { --m_n; }
    int& m_n;
};

CGXGridCore::CGXGridCore() = default;

CGXGridCore::~CGXGridCore() {
    if (m_memDC && m_memOldBitmap) ::SelectObject(m_memDC.get(), m_memOldBitmap);
}

void CGXGridCore::Initialize() {
    if (!GetRegisteredControl(GX_IDS_CTRL_EDIT)) RegisterControl(GX_IDS_CTRL_EDIT, new CGXEditControl(this), TRUE);
    if (!GetRegisteredControl(GX_IDS_CTRL_STATIC)) RegisterControl(GX_IDS_CTRL_STATIC, new CGXStatic(this));
    if (!GetRegisteredControl(GX_IDS_CTRL_CHECKBOX)) RegisterControl(GX_IDS_CTRL_CHECKBOX, new CGXCheckBox(this));
    if (!GetRegisteredControl(GX_IDS_CTRL_COMBOBOX)) RegisterControl(GX_IDS_CTRL_COMBOBOX, new CGXComboBox(this));
    if (!m_bInitialized && m_hWnd) {
        // Default row height from the standard font.
        HDC dc = ::GetDC(m_hWnd);
        GXSelectObject font(dc, LookupFont(GetStandardStyle().GetFont()));
        TEXTMETRICA tm{};
        if (::GetTextMetricsA(dc, &tm)) m_nDefaultRowHeight = std::max(18, int(tm.tmHeight) + 7);
        ::ReleaseDC(m_hWnd, dc);
    }
    m_bInitialized = true;
    UpdateScrollbars();
    Redraw();
}

// ---------------------------------------------------------------- shape

bool CGXGridCore::InGrid(ROWCOL row, ROWCOL col) const {
    return row != GX_INVALID && col != GX_INVALID && row <= GetRowCount() && col <= GetColCount();
}

BOOL CGXGridCore::SetRowCount(ROWCOL count, UINT flags) {
    if (count == GX_INVALID) return FALSE;
    if (m_nCurRow != GX_INVALID && m_nCurRow > count) DropCurrentCell();
    m_data.SetRowCount(count);
    m_nTopRow = std::clamp<ROWCOL>(m_nTopRow, 1, std::max<ROWCOL>(count, 1));
    m_param.GetRangeList()->Subtract(CGXRange(count + 1, 0, GX_INVALID - 1, GX_INVALID - 1));
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL count, UINT flags) {
    if (count == GX_INVALID) return FALSE;
    if (m_nCurCol != GX_INVALID && m_nCurCol > count) DropCurrentCell();
    m_data.SetColCount(count);
    m_nLeftCol = std::clamp<ROWCOL>(m_nLeftCol, 1, std::max<ROWCOL>(count, 1));
    m_param.GetRangeList()->Subtract(CGXRange(0, count + 1, GX_INVALID - 1, GX_INVALID - 1));
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

void CGXGridCore::DropCurrentCell() {
    CancelEditing();  // the ordinary hooks; the cell goes whatever they answer
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->SetActive(FALSE);
    m_nCurRow = m_nCurCol = GX_INVALID;
}

BOOL CGXGridCore::InsertRows(ROWCOL row, ROWCOL count, UINT flags) {
    if (row == GX_INVALID) return FALSE;
    CGXControl* ctl = GetCurrentCellControl();  // looked up before the cells move
    if (!m_data.InsertRows(row, count)) return FALSE;
    if (m_nCurRow != GX_INVALID && m_nCurRow >= row) {
        m_nCurRow += count;
        if (ctl) ctl->FollowCell(m_nCurRow, m_nCurCol);
    }
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to, UINT flags) {
    if (from == GX_INVALID || to == GX_INVALID || from > to || from == 0 || to > GetRowCount()) return FALSE;
    CGXControl* ctl = nullptr;
    if (m_nCurRow != GX_INVALID && m_nCurRow >= from) {
        if (m_nCurRow <= to) DropCurrentCell();  // the current cell goes with its row
        else ctl = GetCurrentCellControl();      // looked up before the cells move
    }
    m_data.RemoveRows(from, to);
    if (ctl) {
        m_nCurRow -= to - from + 1;
        ctl->FollowCell(m_nCurRow, m_nCurCol);
    }
    m_param.GetRangeList()->Subtract(CGXRange(from, 0, GX_INVALID - 1, GX_INVALID - 1));
    m_nTopRow = std::clamp<ROWCOL>(m_nTopRow, 1, std::max<ROWCOL>(GetRowCount(), 1));
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::InsertCols(ROWCOL col, ROWCOL count, UINT flags) {
    if (col == GX_INVALID) return FALSE;
    CGXControl* ctl = GetCurrentCellControl();
    if (!m_data.InsertCols(col, count)) return FALSE;
    if (m_nCurCol != GX_INVALID && m_nCurCol >= col) {
        m_nCurCol += count;
        if (ctl) ctl->FollowCell(m_nCurRow, m_nCurCol);
    }
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveCols(ROWCOL from, ROWCOL to, UINT flags) {
    if (from == GX_INVALID || to == GX_INVALID || from == 0 || from > to || to > GetColCount()) return FALSE;
    CGXControl* ctl = nullptr;
    if (m_nCurCol != GX_INVALID && m_nCurCol >= from) {
        if (m_nCurCol <= to) DropCurrentCell();
        else ctl = GetCurrentCellControl();
    }
    m_data.RemoveCols(from, to);
    if (ctl) {
        m_nCurCol -= to - from + 1;
        ctl->FollowCell(m_nCurRow, m_nCurCol);
    }
    m_param.GetRangeList()->Subtract(CGXRange(0, from, GX_INVALID - 1, GX_INVALID - 1));
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetRowHeight(ROWCOL from, ROWCOL to, int height, UINT flags) {
    if (from == GX_INVALID || to == GX_INVALID || from > to || to > GetRowCount()) return FALSE;
    for (ROWCOL r = from; r <= to; ++r) m_data.SetRowHeight(r, height);
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetColWidth(ROWCOL from, ROWCOL to, int width, UINT flags) {
    if (from == GX_INVALID || to == GX_INVALID || from > to || to > GetColCount()) return FALSE;
    for (ROWCOL c = from; c <= to; ++c) m_data.SetColWidth(c, width);
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

int CGXGridCore::GetRowHeight(ROWCOL row) const {
    if (row == GX_INVALID || row > GetRowCount()) return 0;
    return m_data.GetRowHeight(row).value_or(m_nDefaultRowHeight);
}

int CGXGridCore::GetColWidth(ROWCOL col) const {
    if (col == GX_INVALID || col > GetColCount()) return 0;
    return m_data.GetColWidth(col).value_or(col == 0 ? m_nHeaderColWidth : m_nDefaultColWidth);
}

// ---------------------------------------------------------------- view

BOOL CGXGridCore::LockUpdate(BOOL lock) {
    const BOOL old = m_bLockUpdate;
    m_bLockUpdate = lock != FALSE;
    if (old && !lock) {
        UpdateScrollbars();
        Redraw();
    }
    return old;
}

void CGXGridCore::Redraw(UINT flags) {
    if (flags == GX_NOUPDATE || m_bLockUpdate || !m_hWnd) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGXGridCore::InvalidateCell(ROWCOL row, ROWCOL col) {
    if (m_bLockUpdate || !m_hWnd) return;
    RECT r = CalcRectFromRowColExEx(row, col);
    if (!::IsRectEmpty(&r)) ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CGXGridCore::InvalidateRange(const CGXRange& range) {
    if (m_bLockUpdate || !m_hWnd) return;
    const CGXRange cells = range.Expanded(GetRowCount(), GetColCount());
    if (!cells.IsValid()) return;
    RECT client = GetGridRect(), area{};
    // Only visible cells are looked at: headers, then the rows from the top row.
    auto rows = [&](auto f) {
        f(ROWCOL(0));
        int y = GetRowHeight(0);
        for (ROWCOL r = m_nTopRow; r <= GetRowCount() && y < client.bottom; ++r) {
            f(r);
            y += GetRowHeight(r);
        }
    };
    rows([&](ROWCOL r) {
        if (r < cells.top || r > cells.bottom) return;
        int x = GetColWidth(0);
        for (ROWCOL c = 0; c <= GetColCount() && x < client.right; c = c == 0 ? m_nLeftCol : c + 1) {
            if (c >= cells.left && c <= cells.right) {
                RECT cr = CalcRectFromRowColExEx(r, c);
                ::UnionRect(&area, &area, &cr);
            }
            if (c > 0) x += GetColWidth(c);
        }
    });
    if (!::IsRectEmpty(&area)) ::InvalidateRect(m_hWnd, &area, FALSE);
}

RECT CGXGridCore::GetGridRect() const {
    RECT r{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &r);
    return r;
}

int CGXGridCore::RowTop(ROWCOL row) const {
    if (row == 0) return 0;
    if (row == GX_INVALID || row < m_nTopRow || row > GetRowCount()) return -1;
    const int bottom = GetGridRect().bottom;
    int y = GetRowHeight(0);
    for (ROWCOL r = m_nTopRow; r < row; ++r) {
        y += GetRowHeight(r);
        if (y >= bottom) return -1;
    }
    return y < bottom ? y : -1;
}

int CGXGridCore::ColLeft(ROWCOL col) const {
    if (col == 0) return 0;
    if (col == GX_INVALID || col < m_nLeftCol || col > GetColCount()) return -1;
    const int right = GetGridRect().right;
    int x = GetColWidth(0);
    for (ROWCOL c = m_nLeftCol; c < col; ++c) {
        x += GetColWidth(c);
        if (x >= right) return -1;
    }
    return x < right ? x : -1;
}

RECT CGXGridCore::CalcRectFromRowColExEx(ROWCOL row, ROWCOL col) const {
    const int y = RowTop(row), x = ColLeft(col);
    if (x < 0 || y < 0) return RECT{};
    return RECT{x, y, x + GetColWidth(col), y + GetRowHeight(row)};
}

ROWCOL CGXGridCore::CalcClientRowFromPt(POINT pt) const {
    if (pt.y < 0 || pt.y >= GetGridRect().bottom) return GX_INVALID;
    int y = GetRowHeight(0);
    if (pt.y < y) return 0;
    for (ROWCOL r = m_nTopRow, client = 1; r <= GetRowCount(); ++r, ++client) {
        y += GetRowHeight(r);
        if (pt.y < y) return client;
    }
    return GX_INVALID;
}

ROWCOL CGXGridCore::CalcClientColFromPt(POINT pt) const {
    if (pt.x < 0 || pt.x >= GetGridRect().right) return GX_INVALID;
    int x = GetColWidth(0);
    if (pt.x < x) return 0;
    for (ROWCOL c = m_nLeftCol, client = 1; c <= GetColCount(); ++c, ++client) {
        x += GetColWidth(c);
        if (pt.x < x) return client;
    }
    return GX_INVALID;
}

ROWCOL CGXGridCore::GetRow(ROWCOL clientRow) const {
    if (clientRow == GX_INVALID) return GX_INVALID;
    if (clientRow == 0) return 0;
    const ROWCOL row = m_nTopRow + clientRow - 1;
    return row <= GetRowCount() ? row : GX_INVALID;
}

ROWCOL CGXGridCore::GetCol(ROWCOL clientCol) const {
    if (clientCol == GX_INVALID) return GX_INVALID;
    if (clientCol == 0) return 0;
    const ROWCOL col = m_nLeftCol + clientCol - 1;
    return col <= GetColCount() ? col : GX_INVALID;
}

int CGXGridCore::HitTest(POINT pt, ROWCOL* row, ROWCOL* col, RECT* rect) const {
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

ROWCOL CGXGridCore::VisibleRowCount(bool partial) const {
    const int avail = GetGridRect().bottom - GetRowHeight(0);
    int y = 0;
    ROWCOL n = 0;
    for (ROWCOL r = m_nTopRow; r <= GetRowCount(); ++r) {
        y += GetRowHeight(r);
        if (y > avail) return partial ? n + 1 : n;
        ++n;
    }
    return n;
}

void CGXGridCore::SetTopRow(ROWCOL row, UINT flags) {
    row = std::clamp<ROWCOL>(row, 1, std::max<ROWCOL>(GetRowCount(), 1));
    if (row == m_nTopRow) return;
    m_nTopRow = row;
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    UpdateScrollbars();
    Redraw(flags);
}

void CGXGridCore::SetLeftCol(ROWCOL col, UINT flags) {
    col = std::clamp<ROWCOL>(col, 1, std::max<ROWCOL>(GetColCount(), 1));
    if (col == m_nLeftCol) return;
    m_nLeftCol = col;
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    UpdateScrollbars();
    Redraw(flags);
}

BOOL CGXGridCore::ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags, BOOL) {
    if (!InGrid(row, col)) return FALSE;
    const RECT client = GetGridRect();
    if (row > 0) {
        if (row < m_nTopRow) {
            SetTopRow(row, flags);
        } else {
            // The lowest top row that still shows `row` completely.
            int avail = client.bottom - GetRowHeight(0);
            ROWCOL top = row;
            int used = GetRowHeight(row);
            while (top > 1 && used + GetRowHeight(top - 1) <= avail) used += GetRowHeight(--top);
            if (top > m_nTopRow) SetTopRow(top, flags);
        }
    }
    if (col > 0) {
        if (col < m_nLeftCol) {
            SetLeftCol(col, flags);
        } else {
            int avail = client.right - GetColWidth(0);
            ROWCOL left = col;
            int used = GetColWidth(col);
            while (left > 1 && used + GetColWidth(left - 1) <= avail) used += GetColWidth(--left);
            if (left > m_nLeftCol) SetLeftCol(left, flags);
        }
    }
    return TRUE;
}

void CGXGridCore::SetScrollBarMode(int bar, UINT mode, BOOL redraw) {
    if (bar == GX_SB_HORZ || bar == GX_SB_BOTH) m_scrollMode[0] = mode;
    if (bar == GX_SB_VERT || bar == GX_SB_BOTH) m_scrollMode[1] = mode;
    UpdateScrollbars();
    if (redraw) Redraw();
}

void CGXGridCore::UpdateScrollbars() {
    static thread_local int depth = 0;  // showing a bar resizes the client area
    if (!m_hWnd || m_bLockUpdate || depth > 2) return;
    ++depth;
    struct Bar { int sb; UINT mode; ROWCOL count; ROWCOL pos; ROWCOL page; };
    const Bar bars[2] = {
        {SB_HORZ, m_scrollMode[0], GetColCount(), m_nLeftCol, 0},
        {SB_VERT, m_scrollMode[1], GetRowCount(), m_nTopRow, VisibleRowCount(false)},
    };
    for (const Bar& b : bars) {
        ROWCOL page = b.page;
        if (b.sb == SB_HORZ) {
            const int avail = GetGridRect().right - GetColWidth(0);
            int x = 0;
            for (ROWCOL c = m_nLeftCol; c <= GetColCount() && x + GetColWidth(c) <= avail; ++c, ++page)
                x += GetColWidth(c);
        }
        const bool needed = b.count > 0 && (page < b.count - b.pos + 1 || b.pos > 1);
        const bool show = (b.mode & GX_SBMODE_ALWAYS) ? true : (b.mode & GX_SBMODE_AUTO) ? needed : false;
        ::ShowScrollBar(m_hWnd, b.sb, show);
        if (!show) continue;
        SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL};
        si.nMin = 1;
        si.nMax = int(std::max<ROWCOL>(b.count, 1));
        si.nPage = UINT(std::max<ROWCOL>(page, 1));
        si.nPos = int(b.pos);
        ::SetScrollInfo(m_hWnd, b.sb, &si, TRUE);
    }
    --depth;
}

void CGXGridCore::OnScroll(int bar, UINT code) {
    const bool vert = bar == SB_VERT;
    const ROWCOL pos = vert ? m_nTopRow : m_nLeftCol;
    const ROWCOL page = std::max<ROWCOL>(vert ? VisibleRowCount(false) : 1, 1);
    ROWCOL next = pos;
    switch (LOWORD(code)) {
    case SB_LINEUP: next = pos > 1 ? pos - 1 : 1; break;
    case SB_LINEDOWN: next = pos + 1; break;
    case SB_PAGEUP: next = pos > page ? pos - page : 1; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_TOP: next = 1; break;
    case SB_BOTTOM: next = vert ? GetRowCount() : GetColCount(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{sizeof si, SIF_TRACKPOS};
        ::GetScrollInfo(m_hWnd, bar, &si);
        next = ROWCOL(std::max(1, si.nTrackPos));
        break;
    }
    default: return;
    }
    if (vert) SetTopRow(next);
    else SetLeftCol(next);
}

void CGXGridCore::OnSizeChanged() {
    UpdateScrollbars();
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    Redraw();
}

// ---------------------------------------------------------------- styles

CGXRange CGXGridCore::ClampRange(const CGXRange& range) const {
    if (!range.IsValid()) return CGXRange();
    CGXRange r = range;
    switch (range.GetKind()) {
    case CGXRange::Kind::Cells:
        if (r.top > GetRowCount() || r.left > GetColCount()) return CGXRange();
        return r.SetCells(r.top, r.left, std::min(r.bottom, GetRowCount()), std::min(r.right, GetColCount()));
    case CGXRange::Kind::Rows:
        if (r.top > GetRowCount()) return CGXRange();
        return r.SetRows(r.top, std::min(r.bottom, GetRowCount()));
    case CGXRange::Kind::Cols:
        if (r.left > GetColCount()) return CGXRange();
        return r.SetCols(r.left, std::min(r.right, GetColCount()));
    case CGXRange::Kind::Table:
        return r;
    }
    return CGXRange();
}

BOOL CGXGridCore::IsCellReadOnly(ROWCOL row, ROWCOL col) const {
    if (!InGrid(row, col)) return FALSE;
    const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeReadOnly(); });
    return s && s->GetReadOnly();
}

BOOL CGXGridCore::WriteStyle(const CGXRange& range, const CGXStyle& style, GXModifyType mt, UINT flags) {
    const CGXRange r = ClampRange(range);
    if (!r.IsValid()) return FALSE;
    auto readOnly = [](const CGXStyle* s) { return s && s->GetIncludeReadOnly() && s->GetReadOnly(); };
    if (m_param.IsLockReadOnly()) {
        // Checked before anything changes: a refused write changes nothing.
        switch (r.GetKind()) {
        case CGXRange::Kind::Cells:
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                for (ROWCOL col = r.left; col <= r.right; ++col)
                    if (IsCellReadOnly(row, col)) return FALSE;
            break;
        case CGXRange::Kind::Rows:
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                if (readOnly(m_data.FindRowStyle(row))) return FALSE;
            break;
        case CGXRange::Kind::Cols:
            for (ROWCOL col = r.left; col <= r.right; ++col)
                if (readOnly(m_data.FindColStyle(col))) return FALSE;
            break;
        case CGXRange::Kind::Table:
            if (readOnly(&m_data.StandardStyle())) return FALSE;
            break;
        }
    }
    switch (r.GetKind()) {
    case CGXRange::Kind::Cells:
        for (ROWCOL row = r.top; row <= r.bottom; ++row)
            for (ROWCOL col = r.left; col <= r.right; ++col) m_data.CellStyle(row, col).ChangeStyle(style, mt);
        break;
    case CGXRange::Kind::Rows:
        for (ROWCOL row = r.top; row <= r.bottom; ++row) m_data.RowStyle(row).ChangeStyle(style, mt);
        break;
    case CGXRange::Kind::Cols:
        for (ROWCOL col = r.left; col <= r.right; ++col) m_data.ColStyle(col).ChangeStyle(style, mt);
        break;
    case CGXRange::Kind::Table:
        m_data.StandardStyle().ChangeStyle(style, mt);
        break;
    }
    AfterCellWrite(r, style.GetIncludeValue() || mt != gxOverride, flags);
    return TRUE;
}

void CGXGridCore::AfterCellWrite(const CGXRange& range, bool valueChanged, UINT flags) {
    if (IsCurrentCell() && range.IsCellInRange(m_nCurRow, m_nCurCol)) {
        if (CGXControl* ctl = GetCurrentCellControl()) {
            // A programmatic value replaces what the editor holds; other
            // attributes leave the typed text alone.
            if (!ctl->IsActive() || valueChanged) ctl->Reset();
            ctl->Refresh();
        }
    }
    if (flags == GX_NOUPDATE) return;
    if (range.IsTable()) Redraw(flags);
    else InvalidateRange(range);
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mt, UINT flags) {
    return WriteStyle(range, style, mt, flags);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, const char* text, GXModifyType mt, UINT flags) {
    CGXStyle style;
    style.SetValue(text);
    return WriteStyle(range, style, mt == gxCopy ? gxOverride : mt, flags);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, double number, GXModifyType mt, UINT flags) {
    CGXStyle style;
    style.SetValue(number);
    return WriteStyle(range, style, mt == gxCopy ? gxOverride : mt, flags);
}

BOOL CGXGridCore::ChangeStandardStyle(const CGXStyle& style, GXModifyType mt, UINT flags) {
    m_data.StandardStyle().ChangeStyle(style, mt);
    if (CGXControl* ctl = GetCurrentCellControl()) ctl->Refresh();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mt, int) const {
    if (!InGrid(row, col)) return FALSE;
    const CGXStyle* stored = m_data.FindCellStyle(row, col);
    if (mt == gxCopy) style = stored ? *stored : CGXStyle();
    else if (stored) style.ChangeStyle(*stored, mt);
    return TRUE;
}

void CGXGridCore::ComposeInto(ROWCOL row, ROWCOL col, CGXStyle& style, bool applyStandard) const {
    if (applyStandard) style = m_data.StandardStyle();
    else style.Free();
    if (!InGrid(row, col)) return;
    if (row == 0 || col == 0) {
        CGXStyle header;
        header.SetControl(GX_IDS_CTRL_STATIC)
            .SetInterior(m_param.GetProperties()->GetColor(GX_COLOR_HEADER))
            .SetTextColor(m_param.GetProperties()->GetColor(GX_COLOR_HEADERTEXT))
            .SetHorizontalAlignment(DT_CENTER)
            .SetVerticalAlignment(DT_VCENTER)
            .SetWrapText(FALSE);
        style.ChangeStyle(header, gxOverride);
    } else {
        if (const CGXStyle* s = m_data.FindColStyle(col)) style.ChangeStyle(*s, gxOverride);
        if (const CGXStyle* s = m_data.FindRowStyle(row)) style.ChangeStyle(*s, gxOverride);
    }
    if (const CGXStyle* s = m_data.FindCellStyle(row, col)) style.ChangeStyle(*s, gxOverride);
    if (m_bNoValueNeeded) style.SetIncludeValue(false);
}

void CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style, BOOL applyStandard) const {
    if (style) ComposeInto(row, col, *style, applyStandard != FALSE);
}

const CGXStyle& CGXGridCore::LookupStyleRowCol(ROWCOL row, ROWCOL col) {
    ComposeInto(row, col, m_lookupStyle, true);
    return m_lookupStyle;
}

std::string CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const {
    if (!InGrid(row, col)) return {};
    const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeValue(); });
    return s ? s->GetValue() : std::string();
}

bool CGXGridCore::CanUserEdit(ROWCOL row, ROWCOL col) const {
    if (!InGrid(row, col) || row == 0 || col == 0 || m_bReadOnly || IsCellReadOnly(row, col)) return false;
    const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeEnabled(); });
    return !s || s->GetEnabled();
}

BOOL CGXGridCore::StoreUserValue(ROWCOL row, ROWCOL col, const std::string& text) {
    // Users never change a read-only cell, lock or no lock.
    if (!InGrid(row, col) || IsCellReadOnly(row, col)) return FALSE;
    m_data.CellStyle(row, col).SetValue(text);
    InvalidateCell(row, col);
    return TRUE;
}

// ---------------------------------------------------------------- controls

void CGXGridCore::RegisterControl(WORD id, CGXControl* control, BOOL defaultControl, BOOL own) {
    if (!control) return;
    CGXControl* current = GetCurrentCellControl();
    if (current && m_controls.count(id) && m_controls[id] == current) {
        current->SetActive(FALSE);
    }
    if (m_pDefaultControl == m_controls[id]) m_pDefaultControl = nullptr;
    m_controls[id] = control;
    if (own) m_ownedControls[id].reset(control);
    else m_ownedControls.erase(id);
    if (defaultControl) m_pDefaultControl = control;
}

CGXControl* CGXGridCore::GetRegisteredControl(WORD id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

CGXControl* CGXGridCore::GetControl(ROWCOL row, ROWCOL col) {
    if (!InGrid(row, col)) return nullptr;
    WORD id = GX_IDS_CTRL_EDIT;
    if (row == 0 || col == 0) id = GX_IDS_CTRL_STATIC;
    if (const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeControl(); }))
        id = s->GetControl();
    if (CGXControl* ctl = GetRegisteredControl(id)) return ctl;
    return m_pDefaultControl;
}

CGXControl* CGXGridCore::GetCurrentCellControl() {
    if (!IsCurrentCell()) return nullptr;
    CGXControl* ctl = GetControl(m_nCurRow, m_nCurCol);
    if (ctl && (ctl->GetRow() != m_nCurRow || ctl->GetCol() != m_nCurCol)) ctl->Init(m_nCurRow, m_nCurCol);
    return ctl;
}

// ---------------------------------------------------------------- current cell

BOOL CGXGridCore::GetCurrentCell(ROWCOL* row, ROWCOL* col) const {
    if (row) *row = m_nCurRow;
    if (col) *col = m_nCurCol;
    return IsCurrentCell();
}

BOOL CGXGridCore::IsCurrentCell(ROWCOL row, ROWCOL col) const {
    if (m_nCurRow == GX_INVALID || m_nCurCol == GX_INVALID) return FALSE;
    return (row == GX_INVALID || row == m_nCurRow) && (col == GX_INVALID || col == m_nCurCol);
}

BOOL CGXGridCore::IsActiveCurrentCell() const {
    if (!IsCurrentCell()) return FALSE;
    CGXControl* ctl = const_cast<CGXGridCore*>(this)->GetCurrentCellControl();
    return ctl && ctl->IsActive();
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags) {
    if (!InGrid(row, col) || row == 0 || col == 0) return FALSE;
    if (m_nInLeave > 0) {
        // Moved from inside an end-of-edit or leave hook: the hooks already ran.
        MoveTo(row, col, flags);
        return TRUE;
    }
    if (IsCurrentCell(row, col)) {
        if (flags & GX_SCROLLINVIEW) ScrollCellInView(row, col, flags);
        if (flags & GX_DISPLAYEDITWND) StartEditing();
        return TRUE;
    }
    if (IsCurrentCell() && !LeaveCurrentCell(row, col)) return FALSE;
    MoveTo(row, col, flags);
    return TRUE;
}

BOOL CGXGridCore::LeaveCurrentCell(ROWCOL newRow, ROWCOL newCol) {
    LeaveGuard guard(m_nInLeave);
    const ROWCOL row = m_nCurRow, col = m_nCurCol;
    auto moved = [&] { return m_nCurRow != row || m_nCurCol != col; };
    CGXControl* ctl = GetCurrentCellControl();
    if (ctl && ctl->IsActive() && ctl->GetModify()) {
        if (!ctl->OnValidate() || !OnValidateCell(row, col) || moved()) return FALSE;
        ctl->Store();
        OnEndEditing(row, col);
        if (moved()) return FALSE;
    }
    if (!OnLeftCell(row, col, newRow, newCol) || moved()) return FALSE;
    if (ctl && ctl->IsActive()) ctl->SetActive(FALSE);
    return TRUE;
}

void CGXGridCore::MoveTo(ROWCOL row, ROWCOL col, UINT flags) {
    if (CGXControl* old = GetCurrentCellControl(); old && old->IsActive()) old->SetActive(FALSE);
    const ROWCOL oldRow = m_nCurRow, oldCol = m_nCurCol;
    m_nCurRow = row;
    m_nCurCol = col;
    if (CGXControl* ctl = GetControl(row, col)) ctl->Init(row, col);
    InvalidateCell(oldRow, oldCol);
    if (flags & GX_SCROLLINVIEW) ScrollCellInView(row, col, flags);
    InvalidateCell(row, col);
    OnMovedCurrentCell(row, col);
    if ((flags & GX_DISPLAYEDITWND) && IsCurrentCell(row, col)) StartEditing();
}

BOOL CGXGridCore::StartEditing() {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl) return FALSE;
    if (ctl->IsActive()) return TRUE;
    if (!ctl->CanEdit() || !CanUserEdit(m_nCurRow, m_nCurCol) || !ctl->OnStartEditing()) return FALSE;
    ctl->SetActive(TRUE);
    if (HWND wnd = ctl->GetWindowHandle()) ::SendMessageA(wnd, EM_SETSEL, 0, -1);
    ctl->Refresh();
    return TRUE;
}

BOOL CGXGridCore::EndEditing() {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->IsActive()) return TRUE;
    if (m_nInLeave > 0) return TRUE;  // the running sequence ends this edit
    LeaveGuard guard(m_nInLeave);
    const ROWCOL row = m_nCurRow, col = m_nCurCol;
    if (ctl->GetModify()) {
        if (!ctl->OnValidate() || !OnValidateCell(row, col)) return FALSE;
        ctl->Store();
        OnEndEditing(row, col);
    }
    if (IsCurrentCell(row, col) && ctl->IsActive()) ctl->SetActive(FALSE);
    return TRUE;
}

BOOL CGXGridCore::CancelEditing() {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->IsActive()) return FALSE;
    if (!OnCancelEditing(m_nCurRow, m_nCurCol)) return FALSE;
    ctl->Reset();
    ctl->SetActive(FALSE);
    return TRUE;
}

BOOL CGXGridCore::TransferCurrentCell(BOOL saveAndValidate, UINT, BOOL) {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->IsActive()) return TRUE;
    if (!saveAndValidate) {
        ctl->Reset();
        return TRUE;
    }
    return ctl->GetModify() ? ctl->Store() : TRUE;
}

BOOL CGXGridCore::OpenEditorWithText(const std::string& text) {
    if (!StartEditing()) return FALSE;
    CGXControl* ctl = GetCurrentCellControl();
    ctl->SetCurrentText(text);
    ctl->OnModifyCell();
    return TRUE;
}

ROWCOL CGXGridCore::NextVisibleRow(ROWCOL row, int step) const {
    ROWCOL r = row;
    for (int n = std::abs(step); n > 0; --n) {
        ROWCOL probe = r;
        do {
            if (step < 0 ? probe <= 1 : probe >= GetRowCount()) { probe = GX_INVALID; break; }
            probe = step < 0 ? probe - 1 : probe + 1;
        } while (GetRowHeight(probe) == 0);
        if (probe == GX_INVALID) break;
        r = probe;
    }
    return r;
}

ROWCOL CGXGridCore::NextVisibleCol(ROWCOL col, int step) const {
    ROWCOL c = col;
    for (int n = std::abs(step); n > 0; --n) {
        ROWCOL probe = c;
        do {
            if (step < 0 ? probe <= 1 : probe >= GetColCount()) { probe = GX_INVALID; break; }
            probe = step < 0 ? probe - 1 : probe + 1;
        } while (GetColWidth(probe) == 0);
        if (probe == GX_INVALID) break;
        c = probe;
    }
    return c;
}

BOOL CGXGridCore::MoveCurrentCell(int dRow, int dCol) {
    if (GetRowCount() == 0 || GetColCount() == 0) return FALSE;
    if (!IsCurrentCell()) {
        const ROWCOL r = GetRowHeight(1) ? 1 : NextVisibleRow(1, 1);
        const ROWCOL c = GetColWidth(1) ? 1 : NextVisibleCol(1, 1);
        return SetCurrentCell(r, c);
    }
    const ROWCOL r = dRow ? NextVisibleRow(m_nCurRow, dRow) : m_nCurRow;
    const ROWCOL c = dCol ? NextVisibleCol(m_nCurCol, dCol) : m_nCurCol;
    if (r == m_nCurRow && c == m_nCurCol) return FALSE;
    SetCurrentCell(r, c, GX_SCROLLINVIEW | GX_SMART);
    return TRUE;
}

// ---------------------------------------------------------------- selection

BOOL CGXGridCore::SelectRange(const CGXRange& range, BOOL select, BOOL update) {
    const CGXRange cells = ClampRange(range).Expanded(GetRowCount(), GetColCount());
    if (!cells.IsValid()) return FALSE;
    CGXRangeList* list = m_param.GetRangeList();
    if (select) list->AddTail(cells);
    else list->Subtract(cells);
    if (update) InvalidateRange(cells);
    OnChangedSelection(&cells, FALSE, FALSE);
    return TRUE;
}

void CGXGridCore::SetSelection(size_t pos, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
    CGXRange r = ClampRange(CGXRange(top, left, bottom, right));
    if (!r.IsValid()) return;
    m_param.GetRangeList()->SetAt(pos, r);
    InvalidateRange(r);
}

BOOL CGXGridCore::IsSelectedRowCol(ROWCOL row, ROWCOL col) const {
    return m_param.GetRangeList()->IsCellInList(row, col);
}

ROWCOL CGXGridCore::GetSelectedRows(CRowColArray& starts, CRowColArray& ends, BOOL rangeRowsOnly,
                                    BOOL currentCellAllowed) const {
    starts.clear();
    ends.clear();
    std::vector<std::pair<ROWCOL, ROWCOL>> spans;
    for (const CGXRange& r : m_param.GetRangeList()->Ranges()) {
        if (!r.IsValid() || r.bottom == 0) continue;
        if (rangeRowsOnly && !(r.left <= 1 && r.right >= GetColCount())) continue;
        spans.emplace_back(std::max<ROWCOL>(r.top, 1), std::min(r.bottom, GetRowCount()));
    }
    if (spans.empty() && currentCellAllowed && IsCurrentCell()) spans.emplace_back(m_nCurRow, m_nCurRow);
    std::sort(spans.begin(), spans.end());
    for (const auto& [top, bottom] : spans) {
        if (top > bottom) continue;
        if (!ends.empty() && top <= ends.back() + 1) ends.back() = std::max(ends.back(), bottom);
        else { starts.push_back(top); ends.push_back(bottom); }
    }
    return ROWCOL(starts.size());
}

void CGXGridCore::SelectOnClick(ROWCOL row, ROWCOL col, UINT flags) {
    const WORD sel = m_param.GetEnableSelection();
    CGXRangeList* list = m_param.GetRangeList();
    const bool add = (flags & MK_CONTROL) && (sel & GX_SELMULTIPLE);
    CGXRange range;
    if (row == 0 && col == 0 && (sel & GX_SELTABLE)) range = CGXRange(1, 1, GetRowCount(), GetColCount());
    else if (row == 0 && col > 0 && (sel & GX_SELCOL)) range = CGXRange(1, col, GetRowCount(), col);
    else if (col == 0 && row > 0 && (sel & GX_SELROW)) range = CGXRange(row, 1, row, GetColCount());
    else if (row > 0 && col > 0 && (flags & MK_SHIFT) && (sel & GX_SELSHIFT) && !list->IsEmpty())
        range = CGXRange(list->GetAt(list->GetCount() - 1).top, list->GetAt(list->GetCount() - 1).left, row, col);
    const bool hadSelection = !list->IsEmpty();
    if (!add) {
        if (hadSelection) Redraw();
        if (!range.IsValid() || !(flags & MK_SHIFT)) list->RemoveAll();
        else list->RemoveAt(list->GetCount() - 1);
    }
    if (range.IsValid() && range.GetHeight() && range.GetWidth()) {
        m_nDragRange = list->AddTail(range);
        InvalidateRange(range);
        OnChangedSelection(&range, FALSE, FALSE);
    } else if (hadSelection && !add) {
        OnChangedSelection(nullptr, FALSE, FALSE);
    }
    // Dragging over cells selects from here.
    m_bSelecting = row > 0 && col > 0 && (sel & GX_SELCELL);
    if (m_bSelecting && !range.IsValid()) m_nDragRange = list->GetCount();
}

// ---------------------------------------------------------------- tool tips

void CGXGridCore::SetTooltipProxy(CGXToolTipCtrlProxy* proxy) { m_pTooltipProxy.reset(proxy); }

// ---------------------------------------------------------------- keys

UINT CGXGridCore::GetDlgCode(const MSG* msg) const {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (!msg || msg->message != WM_KEYDOWN) return code;
    const bool active = IsActiveCurrentCell();
    switch (msg->wParam) {
    case VK_TAB:
        if (IsCurrentCell() && NextVisibleCol(m_nCurCol, KeyDown(VK_SHIFT) ? -1 : 1) != m_nCurCol)
            code |= DLGC_WANTTAB;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        if (active) code |= DLGC_WANTMESSAGE;
        break;
    default:
        break;
    }
    return code;
}

BOOL CGXGridCore::ProcessKeys(HWND, UINT nMessage, UINT nChar, UINT, UINT) {
    CGXControl* ctl = GetCurrentCellControl();
    const bool active = ctl && ctl->IsActive();
    const bool allowEnter = IsCurrentCell() && LookupStyleRowCol(m_nCurRow, m_nCurCol).GetAllowEnter();
    if (nMessage == WM_KEYDOWN) {
        if (active && ctl->WantsKey(nChar)) return FALSE;
        const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
        switch (nChar) {
        case VK_TAB: return MoveCurrentCell(0, shift ? -1 : 1);  // no wrap: FALSE at the row's end
        case VK_LEFT: MoveCurrentCell(0, -1); return TRUE;
        case VK_RIGHT: MoveCurrentCell(0, 1); return TRUE;
        case VK_UP: MoveCurrentCell(-1, 0); return TRUE;
        case VK_DOWN: MoveCurrentCell(1, 0); return TRUE;
        case VK_PRIOR: MoveCurrentCell(-int(std::max<ROWCOL>(VisibleRowCount(false), 1)), 0); return TRUE;
        case VK_NEXT: MoveCurrentCell(int(std::max<ROWCOL>(VisibleRowCount(false), 1)), 0); return TRUE;
        case VK_HOME:
            if (IsCurrentCell()) ctrl ? MoveCurrentCell(-int(m_nCurRow), 0) : MoveCurrentCell(0, -int(m_nCurCol));
            return TRUE;
        case VK_END:
            if (IsCurrentCell())
                ctrl ? MoveCurrentCell(int(GetRowCount()), 0) : MoveCurrentCell(0, int(GetColCount()));
            return TRUE;
        case VK_RETURN:
            if (active) {
                if (allowEnter) return FALSE;
                EndEditing();
                return TRUE;
            }
            return IsCurrentCell() ? (StartEditing(), TRUE) : FALSE;
        case VK_ESCAPE:
            return active ? CancelEditing(), TRUE : FALSE;
        case VK_DELETE:
            if (active || !ctl || !ctl->CanEdit()) return FALSE;
            return OpenEditorWithText("");
        case VK_F2:
            return IsCurrentCell() ? (StartEditing(), TRUE) : FALSE;
        default:
            return FALSE;
        }
    }
    if (nMessage != WM_CHAR) return FALSE;
    switch (nChar) {
    case 3: return active ? FALSE : Copy();
    case 22: return active ? FALSE : (Paste(), TRUE);
    case 26: return active ? FALSE : (Undo(), TRUE);
    case '\t': case 27: return TRUE;
    case '\r': return active && allowEnter ? FALSE : TRUE;
    case ' ':
        if (!active && ctl && ctl->OnSpace()) return TRUE;
        break;
    default:
        break;
    }
    if (nChar < 32 && nChar != 8) return active ? FALSE : TRUE;
    if (active) return FALSE;
    if (nChar == 8 || !ctl || !ctl->CanEdit()) return TRUE;
    // Typing opens the editor with its text selected, so the character replaces it.
    return StartEditing() ? FALSE : TRUE;
}

// ---------------------------------------------------------------- mouse

BOOL CGXGridCore::DoLButtonDown(UINT flags, POINT pt) {
    HWND focus = ::GetFocus();
    if (m_hWnd && focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
    ROWCOL row, col;
    const int hit = HitTest(pt, &row, &col);
    m_nPressedRow = m_nPressedCol = GX_INVALID;
    if (hit == GX_HEADERHIT) {
        SelectOnClick(row, col, flags);
        return TRUE;
    }
    if (hit != GX_CELLHIT) return TRUE;
    m_bPressedOnCurrent = IsCurrentCell(row, col) != FALSE;
    if (!m_bPressedOnCurrent && !SetCurrentCell(row, col)) return TRUE;
    SelectOnClick(row, col, flags);
    CGXControl* ctl = GetControl(row, col);
    const RECT rect = CalcRectFromRowColExEx(row, col);
    if (ctl && ctl->HitButton(rect, pt)) {
        if (CanUserEdit(row, col) && StartEditing()) ctl->OnClickedButton();
        OnClickedButtonRowCol(row, col);
        return TRUE;
    }
    m_nPressedRow = row;
    m_nPressedCol = col;
    if (m_hWnd) ::SetCapture(m_hWnd);
    return TRUE;
}

BOOL CGXGridCore::DoLButtonUp(UINT flags, POINT pt) {
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bSelecting = false;
    ROWCOL row, col;
    const int hit = HitTest(pt, &row, &col);
    const bool click = hit == GX_CELLHIT && row == m_nPressedRow && col == m_nPressedCol;
    m_nPressedRow = m_nPressedCol = GX_INVALID;
    if (click) OnLButtonClickedRowCol(row, col, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::DoLButtonDblClk(UINT flags, POINT pt) {
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) == GX_CELLHIT) OnLButtonDblClkRowCol(row, col, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::DoMouseMove(UINT, POINT pt) {
    if (!m_bSelecting || !IsCurrentCell() || m_nPressedRow == GX_INVALID) return FALSE;
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) != GX_CELLHIT) return FALSE;
    CGXRangeList* list = m_param.GetRangeList();
    const CGXRange range(m_nPressedRow, m_nPressedCol, row, col);
    if (m_nDragRange < list->GetCount() && list->GetAt(m_nDragRange) == range) return TRUE;
    if (range.GetHeight() == 1 && range.GetWidth() == 1 && m_nDragRange >= list->GetCount()) return TRUE;
    list->SetAt(m_nDragRange, range);
    m_nDragRange = std::min(m_nDragRange, list->GetCount() - 1);
    Redraw();
    OnChangedSelection(&range, TRUE, FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- focus

void CGXGridCore::OnEditorKillFocus(HWND newFocus) {
    if (m_hWnd && (newFocus == m_hWnd || ::IsChild(m_hWnd, newFocus))) return;
    OnGridKillFocus(newFocus);
    EndEditing();
}

BOOL CGXGridCore::RouteCommand(WPARAM wParam, LPARAM lParam) {
    for (auto& [id, ctl] : m_controls)
        if (ctl->OnCommand(wParam, lParam)) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- hooks

void CGXGridCore::OnModifyCell(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnLeftCell(ROWCOL, ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnCancelEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnChangedSelection(const CGXRange*, BOOL, BOOL) {}
BOOL CGXGridCore::Undo() { return FALSE; }

void CGXGridCore::OnGridSetFocus(HWND) { InvalidateCell(m_nCurRow, m_nCurCol); }
void CGXGridCore::OnGridKillFocus(HWND) { InvalidateCell(m_nCurRow, m_nCurCol); }

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) {
    CGXControl* ctl = GetControl(row, col);
    if (!ctl || !IsCurrentCell(row, col)) return FALSE;
    if (ctl->LButtonUp(flags, pt)) return TRUE;
    // A click on the cell that was already current opens its editor.
    if (m_bPressedOnCurrent && ctl->CanEdit()) StartEditing();
    return TRUE;
}

BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT, POINT) {
    if (IsCurrentCell(row, col)) StartEditing();
    return TRUE;
}

BOOL CGXGridCore::Paste() {
    if (!IsCurrentCell() || IsActiveCurrentCell() || !m_hWnd || !::OpenClipboard(m_hWnd)) return FALSE;
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            text = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    if (auto eol = text.find_first_of("\r\n"); eol != std::string::npos) text.resize(eol);
    CGXControl* ctl = GetCurrentCellControl();
    return ctl && ctl->CanEdit() && !text.empty() ? OpenEditorWithText(text) : FALSE;
}

BOOL CGXGridCore::Copy() {
    if (!IsCurrentCell() || !m_hWnd || !::OpenClipboard(m_hWnd)) return FALSE;
    const std::string text = GetValueRowCol(m_nCurRow, m_nCurCol);
    ::EmptyClipboard();
    BOOL done = FALSE;
    if (HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (char* p = static_cast<char*>(::GlobalLock(mem))) {
            memcpy(p, text.c_str(), text.size() + 1);
            ::GlobalUnlock(mem);
            done = ::SetClipboardData(CF_TEXT, mem) != nullptr;
        }
        if (!done) ::GlobalFree(mem);
    }
    ::CloseClipboard();
    return done;
}

// ---------------------------------------------------------------- painting

std::string CGXGridCore::HeaderLabel(ROWCOL row, ROWCOL col) const {
    if (row == 0 && col == 0) return {};
    if (col == 0) return std::to_string(row);
    std::string label;  // A..Z, AA..
    for (ROWCOL n = col; n > 0; n = (n - 1) / 26) label.insert(label.begin(), char('A' + (n - 1) % 26));
    return label;
}

void CGXGridCore::DrawCell(HDC dc, ROWCOL row, ROWCOL col, const RECT& rect) {
    CGXControl* ctl = GetControl(row, col);
    if (!ctl) return;
    // Not m_lookupStyle: a control's Draw may look styles up itself.
    CGXStyle& style = m_paintStyle;
    ComposeInto(row, col, style, true);
    const bool header = row == 0 || col == 0;
    if (header && !style.GetIncludeValue()) style.SetValue(HeaderLabel(row, col));
    if (!header && IsSelectedRowCol(row, col) && !IsCurrentCell(row, col))
        style.SetInterior(GetProperties()->GetColor(GX_COLOR_SELECTION));
    RECT inner = rect;
    CGXProperties* props = GetProperties();
    if (header || props->GetDisplayVertLines()) inner.right -= 1;
    if (header || props->GetDisplayHorzLines()) inner.bottom -= 1;
    ctl->Draw(dc, inner, row, col, style, &GetStandardStyle());
    GXSelectObject pen(dc, LookupPen(header ? RGB(160, 160, 160) : props->GetColor(GX_COLOR_GRIDLINES)));
    if (inner.right < rect.right) {
        ::MoveToEx(dc, rect.right - 1, rect.top, nullptr);
        ::LineTo(dc, rect.right - 1, rect.bottom);
    }
    if (inner.bottom < rect.bottom) {
        ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
        ::LineTo(dc, rect.right, rect.bottom - 1);
    }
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
    // Rows: the header row, then from the top row until the client area ends.
    int y = 0;
    for (ROWCOL row = 0; row <= GetRowCount() && y < client.bottom && y < clip.bottom;
         row = row == 0 ? m_nTopRow : row + 1) {
        const int h = GetRowHeight(row);
        if (h > 0 && y + h > clip.top) {
            int x = 0;
            for (ROWCOL col = 0; col <= GetColCount() && x < client.right && x < clip.right;
                 col = col == 0 ? m_nLeftCol : col + 1) {
                const int w = GetColWidth(col);
                if (w > 0 && x + w > clip.left) DrawCell(dc, row, col, RECT{x, y, x + w, y + h});
                x += w;
            }
        }
        y += h;
    }
}

void CGXGridCore::PaintBuffered(HDC dc, const RECT& clip) {
    const RECT client = GetGridRect();
    const SIZE need{std::max(1L, client.right), std::max(1L, client.bottom)};
    if (!m_memDC || need.cx > m_memSize.cx || need.cy > m_memSize.cy) {
        if (m_memDC && m_memOldBitmap) ::SelectObject(m_memDC.get(), m_memOldBitmap);
        m_memDC.reset(::CreateCompatibleDC(dc));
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
