/*
 * Builds cell, row, column and table ranges and answers tests on them. The setters put the bounds
 * in ascending order and give an open direction the bounds 0 and GX_INVALID, so Intersects can
 * compare ranges of different kinds with the same four tests.
 */
#include "gridkit/CGXRange.h"

#include <algorithm>

CGXRange& CGXRange::SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r) {
    m_kind = Kind::Cells;
    // Opposite corners may come in either order: 5,4 and 2,1 give rows 2 to 5 and columns 1 to 4.
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = std::min(l, r);
    right = std::max(l, r);
    m_valid = t != GX_INVALID && l != GX_INVALID && b != GX_INVALID && r != GX_INVALID;
    return *this;
}

CGXRange& CGXRange::SetRows(ROWCOL t, ROWCOL b) {
    // Without an end the range is a single row: SetRows(3) covers 3 to 3.
    if (b == GX_INVALID) b = t;
    m_kind = Kind::Rows;
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = 0;
    right = GX_INVALID;
    m_valid = t != GX_INVALID;
    return *this;
}

CGXRange& CGXRange::SetCols(ROWCOL l, ROWCOL r) {
    if (r == GX_INVALID) r = l;
    m_kind = Kind::Cols;
    left = std::min(l, r);
    right = std::max(l, r);
    top = 0;
    bottom = GX_INVALID;
    m_valid = l != GX_INVALID;
    return *this;
}

CGXRange& CGXRange::SetTable() {
    m_kind = Kind::Table;
    top = left = 0;
    bottom = right = GX_INVALID;
    m_valid = true;
    return *this;
}

CGXRange CGXRange::Expanded(ROWCOL rowCount, ROWCOL colCount) const {
    CGXRange r;
    if (!m_valid) return r;
    switch (m_kind) {
    case Kind::Cells: return *this;
    // Starts at column 1 to leave out the header column. In a grid without columns the end becomes
    // GX_INVALID, which makes the result invalid; an end of 0 would be swapped with the 1 into a
    // valid range.
    case Kind::Rows: return r.SetCells(top, 1, bottom, colCount ? colCount : GX_INVALID);
    case Kind::Cols: return r.SetCells(1, left, rowCount ? rowCount : GX_INVALID, right);
    case Kind::Table: return rowCount && colCount ? r.SetCells(1, 1, rowCount, colCount) : r;
    }
    return r;
}

bool CGXRange::IsCellInRange(ROWCOL row, ROWCOL col) const {
    if (!m_valid) return false;
    switch (m_kind) {
    case Kind::Cells: return row >= top && row <= bottom && col >= left && col <= right;
    case Kind::Rows: return row >= top && row <= bottom;
    case Kind::Cols: return col >= left && col <= right;
    case Kind::Table: return true;
    }
    return false;
}

bool CGXRange::Intersects(const CGXRange& o) const {
    // Two closed intervals meet if neither starts after the other ends: rows 2 to 4 and 4 to 6
    // share row 4, while 2 to 4 and 5 to 6 share none.
    return m_valid && o.m_valid && top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
}
