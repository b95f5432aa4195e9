#pragma once
// The cell colours the controls' grids share: an enabled cell's background and a disabled one's.
#include <windows.h>

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kDisabledGrey = RGB(192, 192, 192);
