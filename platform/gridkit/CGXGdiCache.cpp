/*
 * Creates fonts, brushes and pens on first request and returns the cached handle afterwards. The
 * maps own the handles, so callers must not delete them or keep them past Clear.
 */
#include "gridkit/CGXGdiCache.h"

HFONT CGXGdiCache::Font(const CGXFont& font) {
    // Built from resolved values: an unset size and an explicit 8 share one font.
    auto key = std::make_tuple(font.GetFaceName(), font.GetSize(), bool(font.GetBold()), bool(font.GetItalic()));
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second.get();
    HDC screen = ::GetDC(nullptr);
    // Negative selects character height rather than cell height: 10 points at 96 dpi give -13.
    const int height = -::MulDiv(font.GetSize(), ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = font.GetBold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = BYTE(font.GetItalic());
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, std::get<0>(key).c_str(), LF_FACESIZE);
    HFONT h = ::CreateFontIndirectA(&lf);
    // The stock font stays out of the owning map, so the next request tries again.
    if (!h) return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return m_fonts.emplace(key, fw::UniqueFont(h)).first->second.get();
}

HBRUSH CGXGdiCache::Brush(COLORREF color) {
    auto it = m_brushes.find(color);
    if (it != m_brushes.end()) return it->second.get();
    return m_brushes.emplace(color, fw::UniqueBrush(::CreateSolidBrush(color))).first->second.get();
}

HPEN CGXGdiCache::Pen(COLORREF color) {
    auto it = m_pens.find(color);
    if (it != m_pens.end()) return it->second.get();
    return m_pens.emplace(color, fw::UniquePen(::CreatePen(PS_SOLID, 1, color))).first->second.get();
}

void CGXGdiCache::Clear() {
    m_fonts.clear();
    m_brushes.clear();
    m_pens.clear();
}
