#pragma once
// Fonts, brushes and pens made once per grid and reused by every paint.
#include "gridkit/CGXFont.h"
#include "gridkit/GXHandle.h"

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
    std::map<std::tuple<std::string, int, bool, bool>, GXFontHandle> m_fonts;
    std::map<COLORREF, GXBrushHandle> m_brushes;
    std::map<COLORREF, GXPenHandle> m_pens;
};
