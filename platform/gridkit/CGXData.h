#pragma once
// The model of a grid: its shape, the styles of cells, rows and columns, the
// standard style and the sizes. Knows nothing of windows or painting.
//
// Rows are one array of records; a row's cells lie together in it, grown on
// demand up to the last column written. A cell holds its value; its other
// attributes, which most cells lack, are held apart. A write anywhere thus
// costs the same in a grid of a thousand rows as in one of a hundred thousand.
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

    // A cell's stored style in its two parts; null where nothing is stored.
    const CGXStyle::Value* FindCellValue(ROWCOL row, ROWCOL col) const;
    const CGXStyle* FindCellAttributes(ROWCOL row, ROWCOL col) const;
    // Merges the cell's stored style into `style` (with gxCopy, `style` becomes it).
    void GetCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mt) const;
    // Merges `source` into the cell's stored style.
    void ChangeCellStyle(ROWCOL row, ROWCOL col, const CGXStyle& source, GXModifyType mt);

    // Stored row and column styles; the const forms answer null where nothing is stored.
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
    struct Cell {
        CGXStyle::Value value;
        std::unique_ptr<CGXStyle> attributes;  // never holds the value; null when empty
    };
    // A row or a column: its own style and its size.
    struct Line {
        std::unique_ptr<CGXStyle> style;
        int size = -1;  // -1: default
    };
    struct Row : Line {
        std::vector<Cell> cells;  // columns 0.. up to the last one written
    };

    const Cell* FindCell(ROWCOL row, ROWCOL col) const;
    template <typename L>
    static const CGXStyle* FindStyle(const std::vector<L>& lines, ROWCOL i);
    template <typename L>
    static CGXStyle& MakeStyle(std::vector<L>& lines, ROWCOL i);
    template <typename L>
    static std::optional<int> GetSize(const std::vector<L>& lines, ROWCOL i);
    template <typename L>
    static void SetSize(std::vector<L>& lines, ROWCOL i, int size);

    ROWCOL m_rowCount = 0;
    ROWCOL m_colCount = 0;
    std::vector<Row> m_rows;   // 0..count
    std::vector<Line> m_cols;  // 0..count
    CGXStyle m_standard;
};
