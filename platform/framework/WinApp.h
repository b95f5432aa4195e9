// The DLL's application object: one per process, started and stopped from DllMain.
#pragma once
#include <windows.h>

namespace fw {

class WinApp {
public:
    WinApp() noexcept;  // becomes the process's application object
    virtual ~WinApp();
    WinApp(const WinApp&) = delete;
    WinApp& operator=(const WinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    static WinApp* Current() noexcept;
};

// The DLL's DllMain delegates here: process attach sets the module instance and runs
// InitInstance (FALSE fails the load); process detach runs ExitInstance.
BOOL DllMainForApp(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept;

}  // namespace fw
