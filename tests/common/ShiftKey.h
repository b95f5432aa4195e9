#pragma once
// Holds the Shift key down (or up) in this thread's keyboard state for a scope, as the
// dialog manager reads it for Shift+Tab.
#include <windows.h>

#include <cstring>

class ShiftKey {
public:
    explicit ShiftKey(bool down) {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof state);
        state[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    ~ShiftKey() { ::SetKeyboardState(m_saved); }
    ShiftKey(const ShiftKey&) = delete;
    ShiftKey& operator=(const ShiftKey&) = delete;

private:
    BYTE m_saved[256];
};
