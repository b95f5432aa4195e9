/*
 * Tracks per thread which module resources come from and loads strings, cursors, icons, menus and
 * bitmaps out of it. Guards nest because each one puts back the value it replaced, so they must
 * end in reverse order on the thread that opened them.
 */
#include "framework/ModuleState.h"

#include "framework/Module.h"
#include "framework/TextConv.h"

namespace fw {
namespace {
thread_local HINSTANCE t_resource = nullptr;
}

ModuleState::ModuleState() noexcept : m_previous(t_resource) { t_resource = ModuleInstance(); }
ModuleState::~ModuleState() { t_resource = m_previous; }

HINSTANCE ResourceInstance() noexcept { return t_resource ? t_resource : ::GetModuleHandleW(nullptr); }

std::string LoadString(UINT id) {
    const wchar_t* text = nullptr;
    // With size 0 the call hands back a pointer into the resource itself, where text need not be
    // zero-terminated; only n bounds it.
    const int n = ::LoadStringW(ResourceInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text) return {};
    return ToNarrow(std::wstring_view(text, static_cast<size_t>(n)));
}

HCURSOR LoadCursor(UINT id) noexcept { return ::LoadCursorW(ResourceInstance(), MAKEINTRESOURCEW(id)); }
HICON LoadIcon(UINT id) noexcept { return ::LoadIconW(ResourceInstance(), MAKEINTRESOURCEW(id)); }
HMENU LoadMenu(UINT id) noexcept { return ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(id)); }
HBITMAP LoadBitmap(UINT id) noexcept { return ::LoadBitmapW(ResourceInstance(), MAKEINTRESOURCEW(id)); }

}  // namespace fw
