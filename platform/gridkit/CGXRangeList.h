#pragma once
// The selection: an ordered list of ranges. Positions are indices.
#include "gridkit/CGXRange.h"

#include <vector>

class CGXRangeList {
public:
    size_t AddTail(const CGXRange& range) {
        m_ranges.push_back(range);
        return m_ranges.size() - 1;
    }
    size_t GetCount() const { return m_ranges.size(); }
    bool IsEmpty() const { return m_ranges.empty(); }
    const CGXRange& GetAt(size_t pos) const { return m_ranges.at(pos); }
    void SetAt(size_t pos, const CGXRange& range);
    void RemoveAt(size_t pos);
    void RemoveAll() { m_ranges.clear(); }
    // Removes the cells of `range`, splitting ranges that it cuts.
    void Subtract(const CGXRange& range);
    bool IsCellInList(ROWCOL row, ROWCOL col) const;
    const std::vector<CGXRange>& Ranges() const { return m_ranges; }

private:
    std::vector<CGXRange> m_ranges;
};
