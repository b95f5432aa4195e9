#pragma once
// Runs what is waiting in this thread's message queue, as a message loop would.
#include <windows.h>

namespace zqtest {

inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace zqtest
