/*
 * Edits the list of selected ranges by position and cuts cells out of it. Ranges may overlap, and
 * one that holds a cell is enough for the cell to count as selected.
 */
#include "gridkit/CGXRangeList.h"

#include <algorithm>

void CGXRangeList::SetAt(size_t pos, const CGXRange& range) {
    // A position past the end appends: in a list of two, position 7 stores the range at index 2.
    if (pos < m_ranges.size()) m_ranges[pos] = range;
    else m_ranges.push_back(range);
}

void CGXRangeList::RemoveAt(size_t pos) {
    if (pos < m_ranges.size()) m_ranges.erase(m_ranges.begin() + ptrdiff_t(pos));
}

void CGXRangeList::Subtract(const CGXRange& cut) {
    std::vector<CGXRange> kept;
    for (const CGXRange& r : m_ranges) {
        if (!r.Intersects(cut)) {
            kept.push_back(r);
            continue;
        }
        // Up to four pieces around the cut: above, below, left, right.
        if (r.top < cut.top) kept.emplace_back(r.top, r.left, cut.top - 1, r.right);
        if (r.bottom > cut.bottom) kept.emplace_back(cut.bottom + 1, r.left, r.bottom, r.right);
        // The side pieces keep to the rows shared with the cut, so the pieces do not overlap.
        // Cutting rows and columns 2 to 3 from a 5 x 5 block leaves row 1, rows 4 to 5, and column
        // 1 and columns 4 to 5 of rows 2 to 3.
        const ROWCOL t = std::max(r.top, cut.top), b = std::min(r.bottom, cut.bottom);
        if (r.left < cut.left) kept.emplace_back(t, r.left, b, cut.left - 1);
        if (r.right > cut.right) kept.emplace_back(t, cut.right + 1, b, r.right);
    }
    // A range covered by the cut leaves no piece, and a split one leaves several, so earlier
    // positions may no longer fit.
    m_ranges = std::move(kept);
}

bool CGXRangeList::IsCellInList(ROWCOL row, ROWCOL col) const {
    return std::any_of(m_ranges.begin(), m_ranges.end(), [&](const CGXRange& r) { return r.IsCellInRange(row, col); });
}
