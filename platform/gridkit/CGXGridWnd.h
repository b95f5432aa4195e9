#pragma once
// A grid in a window of the class "GXWND": created with Create, or attached to
// a dialog item of that class with SubclassDlgItem. The object is found
// through GWLP_USERDATA: Create hands it to WM_NCCREATE; a dialog item, made
// by the dialog manager without it, gets it from SubclassDlgItem. It is
// detached at WM_NCDESTROY.
//
// The kit's own messages are an ordered message map (MessageMap). Derived
// grids extend it by overriding ProcessWindowMessage and chaining to the base
// for what they leave alone:
//
//   bool ProcessWindowMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override {
//       if (msg == WM_LBUTTONDOWN) { ... }
//       return CGXGridWnd::ProcessWindowMessage(msg, w, l, result);
//   }
#include "framework/MessageMap.h"
#include "gridkit/CGXGridCore.h"

#include <optional>
#include <span>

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

    // Answers whether the message was handled (and its result): runs the message map.
    virtual bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // WM_COMMAND; the kit routes its cell controls' notifications from here.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // After the window is gone (WM_NCDESTROY); the object stays.
    virtual void PostNcDestroy() {}

    static LRESULT CALLBACK ClassWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    static std::span<const fw::MessageEntry<CGXGridWnd>> MessageMap();

private:
    using Answer = std::optional<LRESULT>;
    Answer OnPaint(WPARAM, LPARAM);
    Answer OnNcPaint(WPARAM, LPARAM);
    Answer OnEraseBkgnd(WPARAM, LPARAM);
    Answer OnSize(WPARAM, LPARAM);
    // Key messages go to ProcessKeys, then, unconsumed, to the open editor.
    template <UINT Message>
    Answer OnKey(WPARAM, LPARAM);
    Answer OnGetDlgCode(WPARAM, LPARAM);
    template <BOOL (CGXGridCore::*Handler)(UINT, POINT)>
    Answer OnButton(WPARAM, LPARAM);
    Answer OnMouseMove(WPARAM, LPARAM);
    Answer OnSetFocus(WPARAM, LPARAM);
    Answer OnKillFocus(WPARAM, LPARAM);
    Answer OnCommandMessage(WPARAM, LPARAM);
    template <int Bar>
    Answer OnScrollBar(WPARAM, LPARAM);
    Answer OnMouseWheel(WPARAM, LPARAM);
    Answer OnEnable(WPARAM, LPARAM);
};
