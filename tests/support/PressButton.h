#pragma once
// A push button's click as its dialog hears it: WM_COMMAND with BN_CLICKED from the button.
#include <windows.h>

namespace zqtest {

inline void PressButton(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

}  // namespace zqtest
