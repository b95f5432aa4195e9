// Conversions between screen pixels and HIMETRIC units (0.01 mm), the unit of control extents.
#pragma once
#include <windows.h>

namespace fw {

// The screen's logical pixels per inch, horizontally and vertically.
inline SIZE ScreenDpi() noexcept {
    const HDC screen = ::GetDC(nullptr);
    const SIZE dpi{::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY)};
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

inline LONG PixelsToHimetric(LONG pixels, LONG dpi) noexcept { return ::MulDiv(pixels, 2540, dpi); }
inline LONG HimetricToPixels(LONG himetric, LONG dpi) noexcept { return ::MulDiv(himetric, dpi, 2540); }

}  // namespace fw
