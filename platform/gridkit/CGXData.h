#pragma once
// The model of a grid: its shape, the styles of cells, rows and columns, the
// standard style and the sizes. Knows nothing of windows or painting.
#include "gridkit/CGXStyle.h"

#include <memory>
#include <optional>
#include <vector>

class CGXData {
public:
    CGXData();

    ROWCOL GetRowCount() const { return m_rowCount; }
    ROWCOL GetColCount() const { return m_colCount; }
    void SetRowCount(ROWCOL count);
    void SetColCount(ROWCOL count);
    // New rows go before `row` (1 <= row <= count + 1).
    bool InsertRows(ROWCOL row, ROWCOL count);
    bool RemoveRows(ROWCOL from, ROWCOL to);
    bool InsertCols(ROWCOL col, ROWCOL count);
    bool RemoveCols(ROWCOL from, ROWCOL to);

    // Stored styles; the const forms answer null where nothing is stored.
    const CGXStyle* FindCellStyle(ROWCOL row, ROWCOL col) const;
    CGXStyle& CellStyle(ROWCOL row, ROWCOL col);
    const CGXStyle* FindRowStyle(ROWCOL row) const;
    CGXStyle& RowStyle(ROWCOL row);
    const CGXStyle* FindColStyle(ROWCOL col) const;
    CGXStyle& ColStyle(ROWCOL col);
    const CGXStyle& StandardStyle() const { return m_standard; }
    CGXStyle& StandardStyle() { return m_standard; }

    // Explicit sizes; unset means the grid's default size.
    std::optional<int> GetRowHeight(ROWCOL row) const;
    std::optional<int> GetColWidth(ROWCOL col) const;
    void SetRowHeight(ROWCOL row, int height);
    void SetColWidth(ROWCOL col, int width);

private:
    using StylePtr = std::unique_ptr<CGXStyle>;
    using Row = std::vector<StylePtr>;

    static const CGXStyle* Find(const std::vector<StylePtr>& v, ROWCOL i);
    static CGXStyle& Make(std::vector<StylePtr>& v, ROWCOL i);

    ROWCOL m_rowCount = 0;
    ROWCOL m_colCount = 0;
    std::vector<Row> m_cells;  // [row][col], rows 0..count, columns grown on demand
    std::vector<StylePtr> m_rowStyles;
    std::vector<StylePtr> m_colStyles;
    std::vector<int> m_rowHeights;  // -1: default
    std::vector<int> m_colWidths;
    CGXStyle m_standard;
};
