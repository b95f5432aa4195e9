#pragma once
// A style's interior: a solid colour.
#include <windows.h>

class CGXBrush {
public:
    CGXBrush() = default;
    explicit CGXBrush(COLORREF color) : m_color(color) {}
    COLORREF GetColor() const { return m_color; }
    CGXBrush& SetColor(COLORREF color) {
        m_color = color;
        return *this;
    }
    bool operator==(const CGXBrush&) const = default;

private:
    COLORREF m_color = RGB(255, 255, 255);
};
