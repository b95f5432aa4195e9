#pragma once
// Holds a virtual key down (or up) in this thread's keyboard state for a scope, as
// GetKeyState reads it: the dialog manager for Shift+Tab, a control for a Ctrl chord.
#include <windows.h>

#include <cstring>

namespace zqtest {

class HeldKey {
public:
    explicit HeldKey(BYTE key, bool down = true) {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof state);
        state[key] = down ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    ~HeldKey() { ::SetKeyboardState(m_saved); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    BYTE m_saved[256];
};

}  // namespace zqtest
