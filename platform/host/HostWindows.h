#pragma once
// The host's small window classes.
#include <windows.h>
#include <map>
#include <string>
#include "HostExport.h"

// A child window that shows a text in its colours, e.g. an error under a control.
class HOST_API CLSQTextWindow {
public:
    CLSQTextWindow();
    ~CLSQTextWindow();
    CLSQTextWindow(const CLSQTextWindow&) = delete;
    CLSQTextWindow& operator=(const CLSQTextWindow&) = delete;

    BOOL Create(HWND parent, DWORD style, const char* text, const RECT& rect, int id);
    void SetMultiLine(bool multiLine);
    void SetText(const char* text);
    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color);
    // Moves the window's top-left corner to `point` (parent coordinates), sized to its text.
    void PlaceWindow(POINT point);
    BOOL ShowWindow(int show);
    BOOL IsWindowVisible() const;
    void Invalidate();
    BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return hwnd_; }
    const std::string& GetText() const { return text_; }
    COLORREF GetBkColor() const { return background_; }
    COLORREF GetTextColor() const { return foreground_; }
    bool IsMultiLine() const { return multiLine_; }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    void Paint();
    SIZE TextExtent() const;

    HWND hwnd_ = nullptr;
    std::string text_;
    COLORREF background_ = RGB(255, 255, 225);
    COLORREF foreground_ = RGB(0, 0, 0);
    bool multiLine_ = false;
};

// A dialog button driven through its window.
class HOST_API CHBXButton {
public:
    void Attach(HWND button) { hwnd_ = button; }
    BOOL SubclassDlgItem(int id, HWND dialog);
    HWND GetSafeHwnd() const { return hwnd_; }
    BOOL EnableWindow(BOOL enable);
    HICON SetIcon(HICON icon);
    int GetCheck() const;
    void SetCheck(int check);

private:
    HWND hwnd_ = nullptr;
};

// Tooltips of a dialog's items; the texts are kept by item id.
class HOST_API CNttDialogTooltipHandler {
public:
    void Attach(HWND window);
    void AddToolTip(int itemId, const std::string& text);
    HWND attached() const { return window_; }
    const std::map<int, std::string>& tips() const { return tips_; }

private:
    HWND window_ = nullptr;
    std::map<int, std::string> tips_;
};

class HOST_API CApTwrRefreshManager {
public:
    static CApTwrRefreshManager& the();
    void freezeDisplay();
    void unfreezeDisplay();
    int frozenDepth() const { return depth_; }

private:
    int depth_ = 0;
};
