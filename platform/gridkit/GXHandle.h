/*
 * Owns Win32 handles and closes them through a function fixed in the type, so an owner stores only
 * the handle. Zero means empty, and a move empties its source. A scoped selection must end before
 * the owner of the selected object does, since GDI objects must not be deleted while selected into
 * a DC.
 */
#pragma once
// One owner template for Win32 handles; each kind is an alias.
#include <windows.h>
#include <utility>

template <typename H, auto Close>
class GXHandle {
public:
    GXHandle() = default;
    explicit GXHandle(H h) : m_h(h) {}
    GXHandle(const GXHandle&) = delete;
    GXHandle& operator=(const GXHandle&) = delete;
    GXHandle(GXHandle&& o) noexcept : m_h(std::exchange(o.m_h, H{})) {}
    GXHandle& operator=(GXHandle&& o) noexcept { reset(std::exchange(o.m_h, H{})); return *this; }
    ~GXHandle() { reset(); }

    H get() const { return m_h; }
    explicit operator bool() const { return m_h != H{}; }
    H release() { return std::exchange(m_h, H{}); }
    void reset(H h = H{}) {
        // Stored before the close, so messages sent during DestroyWindow already find the new
        // value here.
        H old = std::exchange(m_h, h);
        if (old) Close(old);
    }

private:
    H m_h{};
};

inline void GXDeleteGdi(HGDIOBJ h) { ::DeleteObject(h); }
inline void GXDeleteDC(HDC h) { ::DeleteDC(h); }
// Destroying a parent window also destroys its children, so the handle may already be dead.
inline void GXDestroyWnd(HWND h) { if (::IsWindow(h)) ::DestroyWindow(h); }

using GXFontHandle = GXHandle<HFONT, GXDeleteGdi>;
using GXBrushHandle = GXHandle<HBRUSH, GXDeleteGdi>;
using GXPenHandle = GXHandle<HPEN, GXDeleteGdi>;
using GXBitmapHandle = GXHandle<HBITMAP, GXDeleteGdi>;
using GXMemDCHandle = GXHandle<HDC, GXDeleteDC>;
using GXWindowHandle = GXHandle<HWND, GXDestroyWnd>;

// Selects an object into a DC for one scope.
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
