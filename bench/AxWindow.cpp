/*
 * Hosts a COM control in an atl.dll window and takes both down again. The constructor gets the
 * creation entry, makes the window, then the control, and returns at the first step that fails, so
 * Created() stays at E_FAIL until the control's creation has been tried.
 */
#include "AxWindow.h"

namespace bench {
namespace {

using CreateFn = HRESULT(WINAPI*)(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID, IUnknown*);

// atl.dll's creation entry, its window class registered once for the process.
CreateFn AtlCreate() {
    using WinInitFn = BOOL(WINAPI*)();
    static const HMODULE atl = ::LoadLibraryW(L"atl.dll");  // kept for the process
    // AtlAxWinInit registers the AtlAxWin class, so it must succeed before a window of that class
    // is made. A null result is kept as well; later calls do not retry.
    static const CreateFn create = [] {
        if (!atl) return CreateFn(nullptr);
        const auto init = reinterpret_cast<WinInitFn>(reinterpret_cast<void*>(::GetProcAddress(atl, "AtlAxWinInit")));
        if (!init || !init()) return CreateFn(nullptr);
        return reinterpret_cast<CreateFn>(reinterpret_cast<void*>(::GetProcAddress(atl, "AtlAxCreateControlEx")));
    }();
    return create;
}

}  // namespace

AxWindow::AxWindow(HWND parent, REFCLSID clsid, const RECT& where) {
    const CreateFn create = AtlCreate();
    if (!create) return;
    m_ax = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, where.left,
                             where.top, where.right - where.left, where.bottom - where.top, parent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    // A CLSID in braces takes 38 characters and a terminator, 39 in all, so 40 is enough.
    wchar_t text[40] = {};
    if (!m_ax || !::StringFromGUID2(clsid, text, 40)) return;
    m_created = create(text, m_ax, nullptr, m_container.put(), m_control.put(), IID_NULL, nullptr);
    // After this, a success code also means that m_control is set.
    if (SUCCEEDED(m_created) && !m_control) m_created = E_NOINTERFACE;
}

AxWindow::~AxWindow() {
    m_control.reset();
    m_container.reset();
    // Destroying the parent destroys this child too, so the handle may already be dead.
    if (m_ax && ::IsWindow(m_ax)) ::DestroyWindow(m_ax);
}

HWND AxWindow::ControlWindow() const {
    fw::ComPtr<IOleWindow> window;
    HWND wnd = nullptr;
    if (FAILED(Query(window)) || FAILED(window->GetWindow(&wnd))) return nullptr;
    return wnd;
}

}  // namespace bench
