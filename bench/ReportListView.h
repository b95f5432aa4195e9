#pragma once
// A comctl32 ListView in report view with the multi-list's columns: the object's name with a
// check box (LVS_EX_CHECKBOXES), a bitmap (LVS_EX_SUBITEMIMAGES), and the others as text.
#include <windows.h>

#include <string>

#include "framework/UniqueAny.h"

namespace bench {

class ReportListView {
public:
    ReportListView(HWND parent, const RECT& where);
    explicit operator bool() const { return m_list != nullptr; }
    HWND Wnd() const { return m_list; }
    // One row at the end, with its sub-items.
    bool Append(const std::string& name);
    long Count() const;

private:
    HWND m_list = nullptr;  // a child of the form, destroyed with it
};

}  // namespace bench
