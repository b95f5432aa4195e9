#pragma once
// A box ticked for the value "1". A click or the space key on the current
// cell is one complete edit: the value flips and the end-of-edit sequence runs.
#include "gridkit/CGXControl.h"

class CGXCheckBox : public CGXControl {
public:
    using CGXControl::CGXControl;
    const char* GetControlClass() const override { return "CGXCheckBox"; }
    BOOL CanEdit() const override { return FALSE; }
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonUp(UINT flags, POINT pt) override;
    BOOL OnSpace() override { return Toggle(); }
    BOOL Toggle();
};
