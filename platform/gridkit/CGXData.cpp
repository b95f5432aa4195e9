#include "gridkit/CGXData.h"

#include <algorithm>
#include <iterator>

namespace {
template <typename T>
void Resize(std::vector<T>& v, ROWCOL count, const T& fill) {
    v.resize(size_t(count) + 1, fill);
}
template <typename T>
void ResizeMove(std::vector<T>& v, ROWCOL count) {
    v.resize(size_t(count) + 1);
}
// Inserts `count` default elements of a move-only type.
template <typename T>
void InsertDefault(std::vector<T>& v, size_t at, ROWCOL count) {
    std::vector<T> fresh(count);
    v.insert(v.begin() + ptrdiff_t(std::min(at, v.size())), std::make_move_iterator(fresh.begin()),
             std::make_move_iterator(fresh.end()));
}
}  // namespace

CGXData::CGXData() {
    SetRowCount(0);
    SetColCount(0);
}

void CGXData::SetRowCount(ROWCOL count) {
    m_rowCount = count;
    ResizeMove(m_cells, count);
    ResizeMove(m_rowStyles, count);
    Resize(m_rowHeights, count, -1);
}

void CGXData::SetColCount(ROWCOL count) {
    m_colCount = count;
    for (Row& row : m_cells)
        if (row.size() > size_t(count) + 1) row.resize(size_t(count) + 1);
    ResizeMove(m_colStyles, count);
    Resize(m_colWidths, count, -1);
}

bool CGXData::InsertRows(ROWCOL row, ROWCOL count) {
    if (row == 0 || row > m_rowCount + 1 || count == 0) return false;
    InsertDefault(m_cells, row, count);
    InsertDefault(m_rowStyles, row, count);
    m_rowHeights.insert(m_rowHeights.begin() + row, count, -1);
    m_rowCount += count;
    return true;
}

bool CGXData::RemoveRows(ROWCOL from, ROWCOL to) {
    if (from == 0 || from > to || to > m_rowCount) return false;
    m_cells.erase(m_cells.begin() + from, m_cells.begin() + to + 1);
    m_rowStyles.erase(m_rowStyles.begin() + from, m_rowStyles.begin() + to + 1);
    m_rowHeights.erase(m_rowHeights.begin() + from, m_rowHeights.begin() + to + 1);
    m_rowCount -= to - from + 1;
    return true;
}

bool CGXData::InsertCols(ROWCOL col, ROWCOL count) {
    if (col == 0 || col > m_colCount + 1 || count == 0) return false;
    for (Row& row : m_cells)
        if (row.size() > col) InsertDefault(row, col, count);
    InsertDefault(m_colStyles, col, count);
    m_colWidths.insert(m_colWidths.begin() + col, count, -1);
    m_colCount += count;
    return true;
}

bool CGXData::RemoveCols(ROWCOL from, ROWCOL to) {
    if (from == 0 || from > to || to > m_colCount) return false;
    for (Row& row : m_cells) {
        if (row.size() <= from) continue;
        row.erase(row.begin() + from, row.begin() + std::min<size_t>(row.size(), size_t(to) + 1));
    }
    m_colStyles.erase(m_colStyles.begin() + from, m_colStyles.begin() + to + 1);
    m_colWidths.erase(m_colWidths.begin() + from, m_colWidths.begin() + to + 1);
    m_colCount -= to - from + 1;
    return true;
}

const CGXStyle* CGXData::Find(const std::vector<StylePtr>& v, ROWCOL i) {
    return i < v.size() ? v[i].get() : nullptr;
}

CGXStyle& CGXData::Make(std::vector<StylePtr>& v, ROWCOL i) {
    if (i >= v.size()) v.resize(size_t(i) + 1);
    if (!v[i]) v[i] = std::make_unique<CGXStyle>();
    return *v[i];
}

const CGXStyle* CGXData::FindCellStyle(ROWCOL row, ROWCOL col) const {
    return row < m_cells.size() ? Find(m_cells[row], col) : nullptr;
}

CGXStyle& CGXData::CellStyle(ROWCOL row, ROWCOL col) { return Make(m_cells.at(row), col); }
const CGXStyle* CGXData::FindRowStyle(ROWCOL row) const { return Find(m_rowStyles, row); }
CGXStyle& CGXData::RowStyle(ROWCOL row) { return Make(m_rowStyles, row); }
const CGXStyle* CGXData::FindColStyle(ROWCOL col) const { return Find(m_colStyles, col); }
CGXStyle& CGXData::ColStyle(ROWCOL col) { return Make(m_colStyles, col); }

std::optional<int> CGXData::GetRowHeight(ROWCOL row) const {
    if (row >= m_rowHeights.size() || m_rowHeights[row] < 0) return std::nullopt;
    return m_rowHeights[row];
}

std::optional<int> CGXData::GetColWidth(ROWCOL col) const {
    if (col >= m_colWidths.size() || m_colWidths[col] < 0) return std::nullopt;
    return m_colWidths[col];
}

void CGXData::SetRowHeight(ROWCOL row, int height) {
    if (row < m_rowHeights.size()) m_rowHeights[row] = std::max(0, height);
}

void CGXData::SetColWidth(ROWCOL col, int width) {
    if (col < m_colWidths.size()) m_colWidths[col] = std::max(0, width);
}
