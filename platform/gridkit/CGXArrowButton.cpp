/*
 * Draws a scroll arrow with DrawFrameControl, combining its direction with pushed and inactive
 * flags.
 */
#include "gridkit/CGXArrowButton.h"

void CGXArrowButton::Draw(HDC dc, BOOL active) {
    RECT r = m_rect;
    if (r.right <= r.left || r.bottom <= r.top) return;
    ::DrawFrameControl(dc, &r, DFC_SCROLL, m_nArrow | (m_bPressed ? DFCS_PUSHED : 0) | (active ? 0 : DFCS_INACTIVE));
}
