#pragma once
// The combo box a combo cell makes inside its grid window, and the entries of its list.
#include <windows.h>

#include <string>
#include <vector>

namespace zqtest {

// The cell's combo box window (made on first use), or null.
inline HWND ComboBoxOf(HWND grid) { return ::FindWindowExW(grid, nullptr, L"ComboBox", nullptr); }

inline std::vector<std::string> ComboEntries(HWND grid) {
    std::vector<std::string> entries;
    const HWND box = ComboBoxOf(grid);
    const int count = box ? int(::SendMessageA(box, CB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        ::SendMessageA(box, CB_GETLBTEXT, i, LPARAM(text));
        entries.emplace_back(text);
    }
    return entries;
}

}  // namespace zqtest
