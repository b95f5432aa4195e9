/*
 * Hosts a control by creating an AtlAxWin window with the class id as its text, then fetches the
 * control from that window and the grid from the control's own dialog.
 */
#include "AxPlacement.h"

#include <ole2.h>

namespace {

constexpr int kGridItem = 201;  // a control's grid window in its dialog

}  // namespace

HRESULT PlaceInAtlAxWin(HWND form, const RECT& where, const wchar_t* clsid, AxPlacement& placed) {
    placed.axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", clsid, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                        where.left, where.top, where.right - where.left, where.bottom - where.top, form,
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr);
    using GetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
    // GetModuleHandle does not load anything, so atl.dll must already be in the process.
    const auto getControl = reinterpret_cast<GetControlFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"atl.dll"), "AtlAxGetControl")));
    const HRESULT hr = placed.axWindow && getControl ? getControl(placed.axWindow, placed.control.put()) : E_FAIL;
    if (FAILED(hr)) return hr;
    fw::ComPtr<IOleWindow> window;
    HWND dialog = nullptr;
    // A control that offers no IOleWindow still counts as placed; only its grid stays null.
    if (SUCCEEDED(placed.control.query(window))) window->GetWindow(&dialog);
    placed.grid = dialog ? ::GetDlgItem(dialog, kGridItem) : nullptr;
    return S_OK;
}
