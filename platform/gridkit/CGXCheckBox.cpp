#include "gridkit/CGXCheckBox.h"

#include "gridkit/CGXGridCore.h"
#include "gridkit/GXSelectObject.h"

#include <algorithm>

namespace {
constexpr COLORREF kBoxColor = RGB(255, 255, 255);
constexpr COLORREF kDisabledBoxColor = RGB(224, 224, 224);
constexpr COLORREF kTickColor = RGB(0, 0, 0);
}  // namespace

void CGXCheckBox::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*) {
    DrawBackground(dc, rect, style);
    const bool live = m_bActive && row == m_nRow && col == m_nCol;
    const bool checked = (live ? m_strValue : style.GetValue()) == "1";
    const int size = 13;
    const int x = rect.left + std::max(2L, (rect.right - rect.left - size) / 2);
    const int y = rect.top + std::max(1L, (rect.bottom - rect.top - size) / 2);
    RECT box{x, y, x + size, y + size};
    ::DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    ::FillRect(dc, &box, m_pGrid->LookupBrush(style.GetEnabled() ? kBoxColor : kDisabledBoxColor));
    if (!checked) return;
    GXSelectObject pen(dc, m_pGrid->LookupPen(kTickColor));
    for (int d = 0; d < 2; ++d) {  // a two-pixel tick
        ::MoveToEx(dc, box.left + 1, box.top + 4 + d, nullptr);
        ::LineTo(dc, box.left + 3, box.top + 6 + d);
        ::LineTo(dc, box.left + 8, box.top + 1 + d);
    }
}

BOOL CGXCheckBox::LButtonUp(UINT, POINT) { return Toggle(); }

BOOL CGXCheckBox::Toggle() {
    if (!m_pGrid->IsCurrentCell(m_nRow, m_nCol) || IsReadOnly() || !OnStartEditing()) return FALSE;
    Reset();
    SetActive(TRUE);
    m_strValue = m_strValue == "1" ? "0" : "1";
    OnModifyCell();
    if (!m_pGrid->EndEditing()) m_pGrid->CancelEditing();
    return TRUE;
}
