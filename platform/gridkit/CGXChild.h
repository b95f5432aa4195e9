#pragma once
// A part of a cell control that the user presses with the mouse (a spin edit's
// arrow). The control owns its children and places them in the cell it draws.
#include <windows.h>

class CGXControl;

class CGXChild {
public:
    explicit CGXChild(CGXControl* owner) : m_pOwner(owner) {}
    virtual ~CGXChild() = default;
    CGXChild(const CGXChild&) = delete;
    CGXChild& operator=(const CGXChild&) = delete;

    CGXControl* GetOwner() const { return m_pOwner; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    const RECT& GetRect() const { return m_rect; }
    bool Intersects(POINT pt) const { return ::PtInRect(&m_rect, pt) != FALSE; }
    // The look while the mouse holds it down.
    void SetPressed(bool pressed) { m_bPressed = pressed; }
    bool IsPressed() const { return m_bPressed; }

    // Draws the child into its rectangle; `active`: the cell's control is editable.
    virtual void Draw(HDC dc, BOOL active) = 0;

protected:
    CGXControl* m_pOwner;
    RECT m_rect{};
    bool m_bPressed = false;
};
