#include "gridkit/CGXData.h"

#include <algorithm>
#include <iterator>

namespace {
// Inserts `count` default elements of a move-only type.
template <typename T>
void InsertDefault(std::vector<T>& v, size_t at, ROWCOL count) {
    std::vector<T> fresh(count);
    v.insert(v.begin() + ptrdiff_t(std::min(at, v.size())), std::make_move_iterator(fresh.begin()),
             std::make_move_iterator(fresh.end()));
}

// Erases [from, to], as far as `v` reaches.
template <typename T>
void EraseSpan(std::vector<T>& v, size_t from, size_t to) {
    if (from >= v.size()) return;
    v.erase(v.begin() + ptrdiff_t(from), v.begin() + ptrdiff_t(std::min(v.size(), to + 1)));
}
}  // namespace

CGXData::CGXData() {
    SetRowCount(0);
    SetColCount(0);
}

void CGXData::SetRowCount(ROWCOL count) {
    m_rowCount = count;
    m_rows.resize(size_t(count) + 1);
}

void CGXData::SetColCount(ROWCOL count) {
    m_colCount = count;
    for (Row& row : m_rows)
        if (row.cells.size() > size_t(count) + 1) row.cells.resize(size_t(count) + 1);
    m_cols.resize(size_t(count) + 1);
}

bool CGXData::InsertRows(ROWCOL row, ROWCOL count) {
    if (row == 0 || row > m_rowCount + 1 || count == 0) return false;
    InsertDefault(m_rows, row, count);
    m_rowCount += count;
    return true;
}

bool CGXData::RemoveRows(ROWCOL from, ROWCOL to) {
    if (from == 0 || from > to || to > m_rowCount) return false;
    EraseSpan(m_rows, from, to);
    m_rowCount -= to - from + 1;
    return true;
}

bool CGXData::InsertCols(ROWCOL col, ROWCOL count) {
    if (col == 0 || col > m_colCount + 1 || count == 0) return false;
    for (Row& row : m_rows)
        if (row.cells.size() > col) InsertDefault(row.cells, col, count);
    InsertDefault(m_cols, col, count);
    m_colCount += count;
    return true;
}

bool CGXData::RemoveCols(ROWCOL from, ROWCOL to) {
    if (from == 0 || from > to || to > m_colCount) return false;
    for (Row& row : m_rows) EraseSpan(row.cells, from, to);
    EraseSpan(m_cols, from, to);
    m_colCount -= to - from + 1;
    return true;
}

// ---------------------------------------------------------------- cells

const CGXData::Cell* CGXData::FindCell(ROWCOL row, ROWCOL col) const {
    if (row >= m_rows.size()) return nullptr;
    const std::vector<Cell>& cells = m_rows[row].cells;
    return col < cells.size() ? &cells[col] : nullptr;
}

const CGXStyle::Value* CGXData::FindCellValue(ROWCOL row, ROWCOL col) const {
    const Cell* cell = FindCell(row, col);
    return cell ? &cell->value : nullptr;
}

const CGXStyle* CGXData::FindCellAttributes(ROWCOL row, ROWCOL col) const {
    const Cell* cell = FindCell(row, col);
    return cell ? cell->attributes.get() : nullptr;
}

void CGXData::GetCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mt) const {
    // Copying is overriding an empty style.
    if (mt == gxCopy) {
        style.Free();
        mt = gxOverride;
    }
    const Cell* cell = FindCell(row, col);
    if (!cell) return;
    if (cell->attributes) style.ChangeAttributes(*cell->attributes, mt);
    style.ChangeValue(cell->value, mt);
}

void CGXData::ChangeCellStyle(ROWCOL row, ROWCOL col, const CGXStyle& source, GXModifyType mt) {
    std::vector<Cell>& cells = m_rows.at(row).cells;
    if (mt == gxExclude && col >= cells.size()) return;  // nothing stored, nothing to remove
    if (col >= cells.size()) cells.resize(size_t(col) + 1);
    Cell& cell = cells[col];
    cell.value.Change(source.GetValuePart(), mt);
    // The common writes: a value alone, or removing attributes the cell lacks.
    if (!cell.attributes && (mt == gxExclude || !source.HasAttributes())) return;
    if (!cell.attributes) cell.attributes = std::make_unique<CGXStyle>();
    cell.attributes->ChangeAttributes(source, mt);
    if (!cell.attributes->HasAttributes()) cell.attributes.reset();
}

// ---------------------------------------------------------------- rows and columns

template <typename L>
const CGXStyle* CGXData::FindStyle(const std::vector<L>& lines, ROWCOL i) {
    return i < lines.size() ? lines[i].style.get() : nullptr;
}

template <typename L>
CGXStyle& CGXData::MakeStyle(std::vector<L>& lines, ROWCOL i) {
    std::unique_ptr<CGXStyle>& style = lines.at(i).style;
    if (!style) style = std::make_unique<CGXStyle>();
    return *style;
}

template <typename L>
std::optional<int> CGXData::GetSize(const std::vector<L>& lines, ROWCOL i) {
    if (i >= lines.size() || lines[i].size < 0) return std::nullopt;
    return lines[i].size;
}

template <typename L>
void CGXData::SetSize(std::vector<L>& lines, ROWCOL i, int size) {
    if (i < lines.size()) lines[i].size = std::max(0, size);
}

const CGXStyle* CGXData::FindRowStyle(ROWCOL row) const { return FindStyle(m_rows, row); }
CGXStyle& CGXData::RowStyle(ROWCOL row) { return MakeStyle(m_rows, row); }
const CGXStyle* CGXData::FindColStyle(ROWCOL col) const { return FindStyle(m_cols, col); }
CGXStyle& CGXData::ColStyle(ROWCOL col) { return MakeStyle(m_cols, col); }
std::optional<int> CGXData::GetRowHeight(ROWCOL row) const { return GetSize(m_rows, row); }
std::optional<int> CGXData::GetColWidth(ROWCOL col) const { return GetSize(m_cols, col); }
void CGXData::SetRowHeight(ROWCOL row, int height) { SetSize(m_rows, row, height); }
void CGXData::SetColWidth(ROWCOL col, int width) { SetSize(m_cols, col, width); }
