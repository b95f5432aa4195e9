// CGXGridCore: the selection list, its queries and selection by mouse.
#include "gridkit/CGXGridCore.h"

#include <algorithm>

// ---------------------------------------------------------------- selection

BOOL CGXGridCore::SelectRange(const CGXRange& range, BOOL select, BOOL update) {
    // Expanded turns row, column and table ranges into cell ranges that leave out the headers:
    // column 2 of a grid with 10 rows becomes rows 1 to 10 of column 2. If no valid range results,
    // the list stays as it was.
    const CGXRange cells = ClampRange(range).Expanded(GetRowCount(), GetColCount());
    if (!cells.IsValid()) return FALSE;
    CGXRangeList* list = m_param.GetRangeList();
    // Adding does not merge, so the same cell may lie in several ranges; Subtract takes it out of
    // all of them.
    if (select) list->AddTail(cells);
    else list->Subtract(cells);
    if (update) InvalidateRange(cells);
    OnChangedSelection(&cells, FALSE, FALSE);
    return TRUE;
}

// Replaces the range at pos, or appends when pos is past the end. Unlike SelectRange, this does
// not call OnChangedSelection.
void CGXGridCore::SetSelection(size_t pos, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
    CGXRange r = ClampRange(CGXRange(top, left, bottom, right));
    if (!r.IsValid()) return;
    m_param.GetRangeList()->SetAt(pos, r);
    InvalidateRange(r);
}

BOOL CGXGridCore::IsSelectedRowCol(ROWCOL row, ROWCOL col) const {
    return m_param.GetRangeList()->IsCellInList(row, col);
}

// Reduces the selection to ascending row spans that neither overlap nor touch. starts[i] and
// ends[i] belong together, and the result is their number.
ROWCOL CGXGridCore::GetSelectedRows(CRowColArray& starts, CRowColArray& ends, BOOL rangeRowsOnly,
                                    BOOL currentCellAllowed) const {
    starts.clear();
    ends.clear();
    std::vector<std::pair<ROWCOL, ROWCOL>> spans;
    for (const CGXRange& r : m_param.GetRangeList()->Ranges()) {
        if (!r.IsValid() || r.bottom == 0) continue;
        // A range counts as whole rows if it begins at column 0 or 1 and reaches the last column.
        if (rangeRowsOnly && !(r.left <= 1 && r.right >= GetColCount())) continue;
        spans.emplace_back(std::max<ROWCOL>(r.top, 1), std::min(r.bottom, GetRowCount()));
    }
    // The current cell's row stands in only if no range contributed a span.
    if (spans.empty() && currentCellAllowed && IsCurrentCell()) spans.emplace_back(m_nCurRow, m_nCurRow);
    std::sort(spans.begin(), spans.end());
    for (const auto& [top, bottom] : spans) {
        // Limiting the end to the row count can turn a span round: rows 12 to 15 in a grid of 10
        // become 12 to 10, which holds nothing.
        if (top > bottom) continue;
        // Sorted spans need to be compared with the last result only. Rows 2 to 4 and 5 to 6 join
        // as 2 to 6, while 2 to 4 and 6 to 7 stay apart. The maximum keeps 2 to 9 whole when 3 to
        // 4 follows.
        if (!ends.empty() && top <= ends.back() + 1) ends.back() = std::max(ends.back(), bottom);
        else {
            starts.push_back(top);
            ends.push_back(bottom);
        }
    }
    return ROWCOL(starts.size());
}

void CGXGridCore::SelectOnClick(ROWCOL row, ROWCOL col, UINT flags) {
    const WORD sel = m_param.GetEnableSelection();
    CGXRangeList* list = m_param.GetRangeList();
    const bool add = (flags & MK_CONTROL) && (sel & GX_SELMULTIPLE);
    // Stays invalid unless one of the cases below applies, as with a plain click on a cell. With
    // Shift, the last range's top left corner is the anchor: 2,2 to 4,3 and a click at 6,5 give
    // 2,2 to 6,5.
    CGXRange range;
    if (row == 0 && col == 0 && (sel & GX_SELTABLE)) range = CGXRange(1, 1, GetRowCount(), GetColCount());
    else if (row == 0 && col > 0 && (sel & GX_SELCOL)) range = CGXRange(1, col, GetRowCount(), col);
    else if (col == 0 && row > 0 && (sel & GX_SELROW)) range = CGXRange(row, 1, row, GetColCount());
    else if (row > 0 && col > 0 && (flags & MK_SHIFT) && (sel & GX_SELSHIFT) && !list->IsEmpty())
        range = CGXRange(list->GetAt(list->GetCount() - 1).top, list->GetAt(list->GetCount() - 1).left, row, col);
    const bool hadSelection = !list->IsEmpty();
    if (!add) {
        if (hadSelection) Redraw();
        // Shift replaces just the last range and keeps the earlier ones. On an empty list the
        // index wraps round and RemoveAt ignores it.
        if (!range.IsValid() || !(flags & MK_SHIFT)) list->RemoveAll();
        else list->RemoveAt(list->GetCount() - 1);
    }
    if (range.IsValid() && range.GetHeight() && range.GetWidth()) {
        m_nDragRange = list->AddTail(range);
        InvalidateRange(range);
        OnChangedSelection(&range, FALSE, FALSE);
    } else if (hadSelection && !add) {
        // The null range reports that the old selection went without a new one.
        OnChangedSelection(nullptr, FALSE, FALSE);
    }
    // Dragging over cells selects from here.
    m_bSelecting = row > 0 && col > 0 && (sel & GX_SELCELL);
    m_bDragged = false;
    // No range exists yet, so the index is one past the last, where SetAt appends.
    if (m_bSelecting && !range.IsValid()) m_nDragRange = list->GetCount();
}
