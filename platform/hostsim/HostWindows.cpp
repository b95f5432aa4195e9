// The host's small window classes.
#include "HostWindows.h"

#include "HostState.h"

namespace {

constexpr wchar_t kTextWindowClass[] = L"HostTextWindow";
constexpr int kMargin = 2;

// Finds the module by the address of this function, so the DLL's own handle comes back and not
// that of the EXE. The reference count stays as it was, so there is nothing to free.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

CLSQTextWindow::CLSQTextWindow() = default;

CLSQTextWindow::~CLSQTextWindow() { DestroyWindow(); }

BOOL CLSQTextWindow::Create(HWND parent, DWORD style, const char* text, const RECT& rect, int id) {
    HostState::the().log.Enter("CLSQTextWindow::Create", text, id);
    // The class is registered once, on the first call; later windows reuse the atom.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ThisModule();
        wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.lpszClassName = kTextWindowClass;
        return ::RegisterClassExW(&wc);
    }();
    // One object drives one window at a time: a second Create is refused until the first window is
    // gone.
    if (!atom || hwnd_) return FALSE;
    text_ = text ? text : "";
    // The id is the caller's; -1 asks for none.
    hwnd_ = ::CreateWindowExW(0, kTextWindowClass, L"", style, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              ThisModule(), this);
    return hwnd_ != nullptr;
}

void CLSQTextWindow::SetMultiLine(bool multiLine) { multiLine_ = multiLine; }

void CLSQTextWindow::SetText(const char* text) {
    HostState::the().log.Enter("CLSQTextWindow::SetText", text);
    text_ = text ? text : "";
    Invalidate();
}

void CLSQTextWindow::SetBkColor(COLORREF color) {
    background_ = color;
    Invalidate();
}

void CLSQTextWindow::SetTextColor(COLORREF color) {
    foreground_ = color;
    Invalidate();
}

// Measures the text in the font that Paint uses and adds the margin on both sides: text of 60 by
// 13 pixels gives 64 by 17. Change the font or the margin here and in Paint together, or the text
// no longer fits.
SIZE CLSQTextWindow::TextExtent() const {
    RECT r{0, 0, 0, 0};
    HDC dc = ::GetDC(hwnd_);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &r, DT_CALCRECT | (multiLine_ ? 0 : DT_SINGLELINE));
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd_, dc);
    return {r.right - r.left + 2 * kMargin, r.bottom - r.top + 2 * kMargin};
}

void CLSQTextWindow::PlaceWindow(POINT point) {
    HostState::the().log.Enter("CLSQTextWindow::PlaceWindow", static_cast<long>(point.x), static_cast<long>(point.y));
    if (!hwnd_) return;
    const SIZE size = TextExtent();
    ::SetWindowPos(hwnd_, HWND_TOP, point.x, point.y, size.cx, size.cy, SWP_NOACTIVATE);
}

// As with the Win32 call, the result tells whether the window was visible before, not whether the
// call succeeded.
BOOL CLSQTextWindow::ShowWindow(int show) { return hwnd_ ? ::ShowWindow(hwnd_, show) : FALSE; }
BOOL CLSQTextWindow::IsWindowVisible() const { return hwnd_ && ::IsWindowVisible(hwnd_); }

void CLSQTextWindow::Invalidate() {
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

BOOL CLSQTextWindow::DestroyWindow() {
    // The member is cleared first, so messages sent during destruction no longer reach Paint, and
    // a second call does nothing. The destructor relies on this when the window is already gone.
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    return hwnd ? ::DestroyWindow(hwnd) : FALSE;
}

void CLSQTextWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd_, &ps);
    RECT r;
    ::GetClientRect(hwnd_, &r);
    HBRUSH brush = ::CreateSolidBrush(background_);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::InflateRect(&r, -kMargin, -kMargin);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, foreground_);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &r, multiLine_ ? DT_WORDBREAK : DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK CLSQTextWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // WM_NCCREATE brings the pointer that Create passed as the last argument. Messages that arrive
    // before it find no object and go to the default procedure.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<CLSQTextWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Also reached when a parent destroys its children; without this the object would keep a dead
    // handle.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (self && self->hwnd_ == hwnd) self->hwnd_ = nullptr;
    }
    if (msg == WM_PAINT && self && self->hwnd_) {
        self->Paint();
        return 0;
    }
    // Reports the background as erased, since Paint fills the whole client area itself; erasing
    // first would only add flicker.
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// Only looks up the control's handle: its window procedure stays as it is, and the dialog keeps
// ownership. The other methods do nothing until this has succeeded.
BOOL CHBXButton::SubclassDlgItem(int id, HWND dialog) {
    hwnd_ = ::GetDlgItem(dialog, id);
    return hwnd_ != nullptr;
}

BOOL CHBXButton::EnableWindow(BOOL enable) { return hwnd_ ? ::EnableWindow(hwnd_, enable) : FALSE; }

// Returns the icon the button had before, or null if there was none or no control is bound.
HICON CHBXButton::SetIcon(HICON icon) {
    return hwnd_
               ? reinterpret_cast<HICON>(::SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)))
               : nullptr;
}

int CHBXButton::GetCheck() const { return hwnd_ ? static_cast<int>(::SendMessageW(hwnd_, BM_GETCHECK, 0, 0)) : 0; }
void CHBXButton::SetCheck(int check) {
    if (hwnd_) ::SendMessageW(hwnd_, BM_SETCHECK, check, 0);
}

void CNttDialogTooltipHandler::Attach(HWND window) {
    HostState::the().log.Enter("CNttDialogTooltipHandler::Attach", static_cast<const void*>(window));
    window_ = window;
}

// A second tip for the same item replaces the first.
void CNttDialogTooltipHandler::AddToolTip(int itemId, const std::string& text) {
    HostState::the().log.Enter("CNttDialogTooltipHandler::AddToolTip", itemId, text);
    tips_[itemId] = text;
}

CApTwrRefreshManager& CApTwrRefreshManager::the() {
    static CApTwrRefreshManager manager;
    return manager;
}

// Freezes nest by count: after two of them, two unfreezes bring the depth back to 0.
void CApTwrRefreshManager::freezeDisplay() {
    HostState::the().log.Enter("CApTwrRefreshManager::freezeDisplay");
    ++depth_;
}

void CApTwrRefreshManager::unfreezeDisplay() {
    HostState::the().log.Enter("CApTwrRefreshManager::unfreezeDisplay");
    --depth_;
}
