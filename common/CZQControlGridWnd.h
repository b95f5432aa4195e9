#pragma once
// The grid window of a control that owns one: every hook runs in the library's module
// state (the hooks load its strings and make its windows), the test-automation agent's
// message goes to a hook of its own, and Tab is the grid's, so that the control leaves
// through TabOutOfControl rather than through the dialog manager.
#include <windows.h>

#include "common/CWRAgentSvc.h"
#include "framework/ModuleState.h"

template <class Grid>
class CZQControlGridWnd : public Grid {
public:
    bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        fw::ModuleState state;
        if (msg == CWRAgentSvc::Message()) {
            result = OnAgentServiceMessage(wParam, lParam);
            return true;
        }
        return Grid::ProcessWindowMessage(msg, wParam, lParam, result);
    }

    UINT GetDlgCode(const MSG* msg) const override {
        UINT code = Grid::GetDlgCode(msg);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) code |= DLGC_WANTTAB;
        return code;
    }

protected:
    // The grid itself or a window inside it (the cell's editor).
    bool IsInside(HWND window) const {
        return window && (window == this->GridWnd() || ::IsChild(this->GridWnd(), window));
    }
    // The test-automation agent's message: the command in wParam runs against this grid.
    LRESULT OnAgentServiceMessage(WPARAM wParam, LPARAM) { return CWRAgentSvc::Instance().Execute(wParam, this); }
};
