#pragma once
// A block of cells, whole rows, whole columns or the whole table.
#include "gridkit/GXTypes.h"

class CGXRange {
public:
    enum class Kind { Cells, Rows, Cols, Table };

    CGXRange() = default;
    CGXRange(ROWCOL row, ROWCOL col) { SetCells(row, col, row, col); }
    CGXRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) { SetCells(top, left, bottom, right); }

    CGXRange& SetCells(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    CGXRange& SetCells(ROWCOL row, ROWCOL col) { return SetCells(row, col, row, col); }
    CGXRange& SetRows(ROWCOL top, ROWCOL bottom = GX_INVALID);
    CGXRange& SetCols(ROWCOL left, ROWCOL right = GX_INVALID);
    CGXRange& SetTable();

    Kind GetKind() const { return m_kind; }
    bool IsCells() const { return m_kind == Kind::Cells; }
    bool IsRows() const { return m_kind == Kind::Rows; }
    bool IsCols() const { return m_kind == Kind::Cols; }
    bool IsTable() const { return m_kind == Kind::Table; }
    bool IsValid() const { return m_valid; }

    // For row, column and table ranges the open bounds are those of a grid of
    // rowCount x colCount; the result is a cell range (possibly invalid).
    CGXRange Expanded(ROWCOL rowCount, ROWCOL colCount) const;
    bool IsCellInRange(ROWCOL row, ROWCOL col) const;
    bool Intersects(const CGXRange& other) const;
    ROWCOL GetHeight() const { return m_valid ? bottom - top + 1 : 0; }
    ROWCOL GetWidth() const { return m_valid ? right - left + 1 : 0; }
    bool operator==(const CGXRange&) const = default;

    ROWCOL top = GX_INVALID, left = GX_INVALID, bottom = GX_INVALID, right = GX_INVALID;

private:
    Kind m_kind = Kind::Cells;
    bool m_valid = false;
};
