#pragma once
// The up and down arrows of a spin edit: scroll-bar arrows drawn in their rectangle,
// sunken while pressed.
#include "gridkit/CGXChild.h"

class CGXArrowButton : public CGXChild {
public:
    void Draw(HDC dc, BOOL active) override;

protected:
    CGXArrowButton(CGXControl* owner, UINT arrow) : CGXChild(owner), m_nArrow(arrow) {}

private:
    UINT m_nArrow;  // DFCS_SCROLLUP or DFCS_SCROLLDOWN
};

class CGXUpArrowButton : public CGXArrowButton {
public:
    explicit CGXUpArrowButton(CGXControl* owner) : CGXArrowButton(owner, DFCS_SCROLLUP) {}
};

class CGXDownArrowButton : public CGXArrowButton {
public:
    explicit CGXDownArrowButton(CGXControl* owner) : CGXArrowButton(owner, DFCS_SCROLLDOWN) {}
};
