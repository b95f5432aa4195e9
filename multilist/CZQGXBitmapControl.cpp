/*
 * Paints a grid cell as one picture from the grid's image list, found through a number kept as
 * text in the cell's style. The window given at construction must outlive the control, which keeps
 * only the pointer.
 */
#include "multilist/CZQGXBitmapControl.h"

#include <charconv>
#include <commctrl.h>
#include <string>

#include "vectors/CZQGridBase.h"

namespace {
constexpr WORD kImageIndexAttribute = 164;
}  // namespace

CZQGXBitmapControl::CZQGXBitmapControl(CZQGridBase* window) : CGXControl(window), m_pWindow(window) {}

void CZQGXBitmapControl::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle&, const CGXStyle*) {
    // The cell's own stored style: the composed one may come from a copy made for painting.
    CGXStyle stored;
    if (!m_pWindow->GetStyleRowCol(row, col, stored, gxCopy)) return;
    const std::string text = stored.GetUserAttribute(kImageIndexAttribute).GetValue();
    int index = -1;
    // The whole text has to be the number: for "3x" parsing stops at the x, end is not the text's
    // end, and nothing is drawn.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    const HIMAGELIST images = m_pWindow->GetImageList();
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || index < 0 || !images ||
        index >= ::ImageList_GetImageCount(images))
        return;
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.himl = images;
    params.i = index;
    params.hdcDst = dc;
    // A cell whose corner is at (10, 20) gets its picture at (11, 21).
    params.x = rect.left + 1;
    params.y = rect.top + 1;
    // Of a larger image only a part of 16 by 16 pixels is shown; it is not scaled.
    params.cx = 16;
    params.cy = 16;
    params.rgbBk = CLR_DEFAULT;
    params.rgbFg = CLR_DEFAULT;
    params.fStyle = ILD_NORMAL;
    params.dwRop = SRCCOPY;
    params.crEffect = CLR_DEFAULT;
    ::ImageList_DrawIndirect(&params);
}
