#pragma once
// Fonts, brushes and pens made once per grid and reused by every paint.
#include "framework/UniqueAny.h"
#include "gridkit/CGXFont.h"

#include <map>
#include <string>
#include <tuple>

class CGXGdiCache {
public:
    HFONT Font(const CGXFont& font);
    HBRUSH Brush(COLORREF color);
    HPEN Pen(COLORREF color);
    void Clear();

private:
    std::map<std::tuple<std::string, int, bool, bool>, fw::UniqueFont> m_fonts;
    std::map<COLORREF, fw::UniqueBrush> m_brushes;
    std::map<COLORREF, fw::UniquePen> m_pens;
};
