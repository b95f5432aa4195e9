/*
 * Loads the bitmap and its size once, then paints from a memory DC created at the first draw and
 * kept until destruction, when the original object is selected back.
 */
#include "gridkit/CGXBitmapButton.h"

#include <algorithm>

CGXBitmapButton::CGXBitmapButton(CGXGridCore* grid, HINSTANCE module, UINT bitmapId)
    : CGXControl(grid), m_bitmap(::LoadBitmapW(module, MAKEINTRESOURCEW(bitmapId))) {
    BITMAP info{};
    if (m_bitmap && ::GetObjectW(m_bitmap.get(), sizeof info, &info)) m_size = {info.bmWidth, info.bmHeight};
}

CGXBitmapButton::~CGXBitmapButton() {
    if (m_memory && m_memoryOld) ::SelectObject(m_memory.get(), m_memoryOld);
}

void CGXBitmapButton::Draw(HDC dc, const RECT& rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*) {
    DrawBackground(dc, rect, style);
    if (!m_bitmap) return;
    if (!m_memory) {
        m_memory.reset(::CreateCompatibleDC(dc));
        if (!m_memory) return;
        m_memoryOld = ::SelectObject(m_memory.get(), m_bitmap.get());
    }
    const LONG width = std::min(m_size.cx, rect.right - rect.left);
    const LONG height = std::min(m_size.cy, rect.bottom - rect.top);
    // Centres both ways: a 16-pixel-wide bitmap in a 20-pixel cell starts 2 pixels in, while in a
    // 10-pixel cell it starts at the edge and shows its middle, from source column 3.
    const LONG x = rect.left + (rect.right - rect.left - width) / 2;
    const LONG y = rect.top + (rect.bottom - rect.top - height) / 2;
    ::BitBlt(dc, x, y, width, height, m_memory.get(), (m_size.cx - width) / 2, (m_size.cy - height) / 2, SRCCOPY);
}
