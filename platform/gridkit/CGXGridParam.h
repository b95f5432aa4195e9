#pragma once
// Behaviour switches of one grid: the read-only lock, selection, column
// tracking, cell tips, and the selection list itself.
#include "gridkit/CGXProperties.h"
#include "gridkit/CGXRangeList.h"

class CGXGridParam {
public:
    // While on, programmatic writes to read-only cells are refused. Users can
    // never change a read-only cell either way.
    void SetLockReadOnly(BOOL on) { m_lockReadOnly = on != FALSE; }
    BOOL IsLockReadOnly() const { return m_lockReadOnly; }

    void EnableSelection(WORD flags) { m_selectionFlags = flags; }
    WORD GetEnableSelection() const { return m_selectionFlags; }
    void EnableTrackColWidth(WORD flags) { m_trackColWidth = flags; }
    WORD GetEnableTrackColWidth() const { return m_trackColWidth; }

    void EnableCellTips(BOOL on) { m_cellTips = on != FALSE; }
    BOOL IsEnableCellTips() const { return m_cellTips; }

    CGXRangeList* GetRangeList() { return &m_selection; }
    const CGXRangeList* GetRangeList() const { return &m_selection; }
    CGXProperties* GetProperties() { return &m_properties; }
    const CGXProperties* GetProperties() const { return &m_properties; }

private:
    bool m_lockReadOnly = true;
    WORD m_selectionFlags = GX_SELFULL;
    WORD m_trackColWidth = 1;
    bool m_cellTips = false;
    CGXRangeList m_selection;
    CGXProperties m_properties;
};
