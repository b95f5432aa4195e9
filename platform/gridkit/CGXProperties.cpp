/*
 * Fills a grid's colour table with defaults and checks each index before the table is read or
 * written.
 */
#include "gridkit/CGXProperties.h"

CGXProperties::CGXProperties() {
    m_colors[GX_COLOR_BACKGROUND] = RGB(255, 255, 255);
    m_colors[GX_COLOR_GRIDLINES] = RGB(192, 192, 192);
    m_colors[GX_COLOR_HEADER] = RGB(224, 224, 224);
    m_colors[GX_COLOR_HEADERTEXT] = RGB(0, 0, 0);
    m_colors[GX_COLOR_SELECTION] = RGB(200, 220, 250);
    m_colors[GX_COLOR_CURRENTCELL] = RGB(0, 0, 0);
    m_colors[GX_COLOR_HEADERLINES] = RGB(160, 160, 160);
}

void CGXProperties::SetColor(int index, COLORREF color) {
    // An index outside the table is ignored.
    if (index >= 0 && index < GX_COLOR_COUNT) m_colors[size_t(index)] = color;
}

COLORREF CGXProperties::GetColor(int index) const {
    // An index outside the table answers CLR_INVALID, which is distinct from every RGB colour.
    return index >= 0 && index < GX_COLOR_COUNT ? m_colors[size_t(index)] : CLR_INVALID;
}
