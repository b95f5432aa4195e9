/*
 * Runs a small dialog-based control whose handlers append what they saw to one process-wide log.
 * The message map places some handlers before the base's entries and some after, so the log shows
 * which messages the base ended and which it let through. An empty result passes a message on to
 * the next entry; a value ends it. Tests steer the control through OwnFocusWork and read back Log
 * and LiveCount, state that the instances share.
 */
#include "CAxFixture.h"

#include "AxTestRes.h"
#include "framework/ModuleState.h"

namespace {
int g_live = 0;
}

CAxFixture::CAxFixture() : CompositeControl(CLSID_AxFixture, IDD_AXFIXTURE, &DIID__IAxFixtureEvents) { ++g_live; }
CAxFixture::~CAxFixture() { --g_live; }

std::vector<std::string>& CAxFixture::Log() {
    static std::vector<std::string> log;
    return log;
}
int CAxFixture::LiveCount() { return g_live; }
bool& CAxFixture::OwnFocusWork() {
    static bool own = false;
    return own;
}

std::span<const fw::MessageEntry<CAxFixture>> CAxFixture::MessageMap() {
    // The order is part of what the tests check: moving an entry across BaseMap changes whether it
    // runs first or sees just what the base passes on.
    static constexpr fw::MessageEntry<CAxFixture> map[] = {
        fw::OnInitDialog(&CAxFixture::OnInitDialog),
        fw::OnSetFocus(&CAxFixture::OnSetFocusBeforeBase),
        fw::BaseMap<CAxFixture>(),
        fw::OnSetFocus(&CAxFixture::OnSetFocusAfterBase),
        fw::OnKillFocus(&CAxFixture::OnKillFocus),
        fw::OnSize(&CAxFixture::OnSize),
        fw::On(WM_SHOWWINDOW, &CAxFixture::OnShowWindow),
        fw::On(WM_COMMAND, &CAxFixture::OnCommand),
    };
    return map;
}

std::optional<LRESULT> CAxFixture::OnInitDialog(HWND, LPARAM) {
    // The base has not run yet: its window is known, the children exist.
    Log().push_back(WindowHandle() && ::GetDlgItem(WindowHandle(), IDC_AXFIXTURE_EDIT) ? "init" : "init-early");
    return std::nullopt;
}

std::optional<LRESULT> CAxFixture::OnSetFocusBeforeBase(HWND) {
    if (!OwnFocusWork()) return std::nullopt;
    Log().push_back("own-setfocus");
    ::SetFocus(::GetDlgItem(WindowHandle(), IDC_AXFIXTURE_BUTTON));
    // Ends the message here, so neither the base nor OnSetFocusAfterBase sees it.
    return 0;
}

std::optional<LRESULT> CAxFixture::OnSetFocusAfterBase(HWND) {
    Log().push_back("setfocus-after-base");
    return std::nullopt;
}

std::optional<LRESULT> CAxFixture::OnKillFocus(HWND) {
    Log().push_back("killfocus");
    return std::nullopt;
}

std::optional<LRESULT> CAxFixture::OnSize(UINT, SIZE client) {
    // The edit keeps its left and right margins as the control grows.
    const HWND edit = ::GetDlgItem(WindowHandle(), IDC_AXFIXTURE_EDIT);
    // With the edit at x = 6 and a client 200 wide, the new width is 200 - 12 = 188; the right
    // edge is then 194, which leaves 6 on that side too.
    RECT r{};
    ::GetWindowRect(edit, &r);
    ::MapWindowPoints(nullptr, WindowHandle(), reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(edit, nullptr, 0, 0, client.cx - 2 * r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    return 0;
}

std::optional<LRESULT> CAxFixture::OnShowWindow(WPARAM shown, LPARAM) {
    Log().push_back(shown ? "show" : "hide");
    return std::nullopt;
}

std::optional<LRESULT> CAxFixture::OnCommand(WPARAM wp, LPARAM) {
    if (HIWORD(wp) == BN_CLICKED) Log().push_back("clicked " + std::to_string(LOWORD(wp)));
    return std::nullopt;
}

STDMETHODIMP CAxFixture::FireTick(long n) {
    return fw::ComCall([&]() -> HRESULT {
        Point(1).FireEvent(1, n);
        return S_OK;
    });
}

STDMETHODIMP CAxFixture::DialogWindow(long* hwnd) {
    // Window handles carry 32 significant bits, so a long can hold one even in a 64-bit process.
    FW_RETURN_HR_IF_NULL(E_POINTER, hwnd);
    *hwnd = static_cast<long>(reinterpret_cast<LONG_PTR>(WindowHandle()));
    return S_OK;
}
