#pragma once
// A cell showing one image of its grid's image list: the image whose index the cell's
// attribute 164 holds, at one pixel from the cell's top-left corner. It only draws.
#include "gridkit/CGXControl.h"

class CZQGridBase;

class CZQGXBitmapControl : public CGXControl {
public:
    explicit CZQGXBitmapControl(CZQGridBase* window);
    const char* GetControlClass() const override { return "CZQGXBitmapControl"; }
    BOOL CanEdit() const override { return FALSE; }
    // Nothing for a missing index, one that is not a whole number, or one past the images.
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;

private:
    CZQGridBase* m_pWindow;  // not owned
};
