#pragma once
// Answers the next popup menu of this thread ("#32768") from a thread timer, as a user's
// keys would: Down to the item, then Return; a negative item dismisses it with Escape.
#include <windows.h>

namespace zqtest {

class MenuAnswer {
public:
    explicit MenuAnswer(int item) {
        s_item = item;
        s_answered = false;
        m_timer = ::SetTimer(nullptr, 0, 20, &MenuAnswer::OnTimer);
    }
    ~MenuAnswer() { ::KillTimer(nullptr, m_timer); }
    static bool Answered() { return s_answered; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        HWND menu = ::FindWindowW(L"#32768", nullptr);
        if (!menu || s_answered || !::IsWindowVisible(menu)) return;
        s_answered = true;
        if (s_item < 0) {
            ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        for (int i = 0; i <= s_item; ++i) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
    static inline int s_item = 0;
    static inline bool s_answered = false;
    UINT_PTR m_timer = 0;
};

}  // namespace zqtest
