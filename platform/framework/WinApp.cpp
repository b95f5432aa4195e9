/*
 * Forwards DLL load and unload to the registered WinApp; a global one is constructed before
 * DllMain runs, so it is already registered at attach.
 */
#include "framework/WinApp.h"

#include "framework/Hresult.h"
#include "framework/Module.h"

namespace fw {
namespace {
WinApp* g_app = nullptr;
}

WinApp::WinApp() noexcept { g_app = this; }
WinApp::~WinApp() {
    // Destroying an older object leaves a newer registration in place.
    if (g_app == this) g_app = nullptr;
}
WinApp* WinApp::Current() noexcept { return g_app; }

BOOL DllMainForApp(HINSTANCE instance, DWORD reason, LPVOID) noexcept {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        SetModuleInstance(instance);
        ::DisableThreadLibraryCalls(instance);
        return g_app ? GuardedOr(FALSE, [] { return g_app->InitInstance(); }) : TRUE;
    case DLL_PROCESS_DETACH:
        if (g_app) GuardedOr(0, [] { return g_app->ExitInstance(); });
        return TRUE;
    default: return TRUE;
    }
}

}  // namespace fw
