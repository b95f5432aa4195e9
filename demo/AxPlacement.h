#pragma once
// A control placed in a new AtlAxWin window of the form: the container makes the control its
// window text names (the form registered the class).
#include <windows.h>

#include "framework/ComPtr.h"

struct AxPlacement {
    HWND axWindow = nullptr;
    fw::ComPtr<IUnknown> control;
    // The control's grid window (dialog item 201), null when it has none.
    HWND grid = nullptr;
};

// `where` in client coordinates of `form`; a failure leaves no control (the window, if made,
// is the caller's to destroy).
HRESULT PlaceInAtlAxWin(HWND form, const RECT& where, const wchar_t* clsid, AxPlacement& placed);
