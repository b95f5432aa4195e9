#pragma once
// A grid in a window of the class "GXWND": created with Create, or attached to
// a dialog item of that class with SubclassDlgItem. The object is found
// through GWLP_USERDATA; it is detached at WM_NCDESTROY.
//
// Derived grids extend the message map by overriding ProcessWindowMessage and
// chaining to the base for what they leave alone:
//
//   bool ProcessWindowMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override {
//       if (msg == s_agentMsg) { result = OnAgent(w, l); return true; }
//       return CGXGridWnd::ProcessWindowMessage(msg, w, l, result);
//   }
#include "gridkit/CGXGridCore.h"

class CGXGridWnd : public CGXGridCore {
public:
    CGXGridWnd() = default;
    ~CGXGridWnd() override;

    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle = 0);
    BOOL SubclassDlgItem(UINT id, HWND parent);
    // Attaches to an existing "GXWND" window.
    BOOL SubclassWindow(HWND wnd);
    // Detaches without destroying the window.
    HWND UnsubclassWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The message map: answers whether the message was handled (and its result).
    virtual bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // WM_COMMAND; the kit routes its cell controls' notifications from here.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // After the window is gone (WM_NCDESTROY); the object stays.
    virtual void PostNcDestroy() {}

    static LRESULT CALLBACK ClassWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
};
