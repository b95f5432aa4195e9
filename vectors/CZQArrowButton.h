#pragma once
// The spin control's arrows: the kit's, drawn unpressed on request. One spin control
// draws every numeric cell of its grid, and its arrows' pressed state is the control's,
// so only the cell being edited shows it.
#include "gridkit/CGXArrowButton.h"

template <class KitArrow>
class CZQArrowButton : public KitArrow {
public:
    explicit CZQArrowButton(CGXControl* owner) : KitArrow(owner) {}

    // The kit's arrow; unless `showPressed`, drawn unpressed with the state kept.
    void DrawArrow(HDC dc, BOOL active, bool showPressed) {
        const bool pressed = this->IsPressed();
        if (!showPressed) this->SetPressed(false);
        this->Draw(dc, active);
        this->SetPressed(pressed);
    }
};

using CZQUpArrowButton = CZQArrowButton<CGXUpArrowButton>;
using CZQDownArrowButton = CZQArrowButton<CGXDownArrowButton>;
