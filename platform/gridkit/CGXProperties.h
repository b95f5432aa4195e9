/*
 * Plain storage that painting reads: the setters repaint nothing, so a change shows once the cells
 * are drawn again.
 */
#pragma once
// Appearance of a grid as a whole: colours and grid lines.
#include "gridkit/GXTypes.h"

#include <array>

class CGXProperties {
public:
    CGXProperties();
    void SetColor(int index, COLORREF color);
    COLORREF GetColor(int index) const;
    void SetDisplayHorzLines(BOOL on) { m_horzLines = on != FALSE; }
    void SetDisplayVertLines(BOOL on) { m_vertLines = on != FALSE; }
    BOOL GetDisplayHorzLines() const { return m_horzLines; }
    BOOL GetDisplayVertLines() const { return m_vertLines; }

private:
    std::array<COLORREF, GX_COLOR_COUNT> m_colors{};
    // These switches govern the lines of ordinary cells; headers draw theirs regardless.
    bool m_horzLines = true;
    bool m_vertLines = true;
};
