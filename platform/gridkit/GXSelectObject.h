#pragma once
// Selects a GDI object into a DC for one scope; the DC's previous object comes back.
#include <windows.h>

class GXSelectObject {
public:
    GXSelectObject(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(::SelectObject(dc, obj)) {}
    GXSelectObject(const GXSelectObject&) = delete;
    GXSelectObject& operator=(const GXSelectObject&) = delete;
    ~GXSelectObject() { ::SelectObject(m_dc, m_old); }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};
