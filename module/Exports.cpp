// DllMain and the four exports of the COM server (ordinals in ZQControls.def).
#include <windows.h>
#include <ole2.h>

#include "ObjectMap.h"
#include "framework/ModuleState.h"
#include "framework/WinApp.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return fw::DllMainForApp(instance, reason, reserved);
}

// S_OK tells COM that the DLL may be unloaded, S_FALSE that it is still in use.
extern "C" HRESULT __stdcall DllCanUnloadNow() {
    fw::ModuleState state;
    return zq::ComServer().CanUnloadNow();
}

// Init has to have run, as it gives the server the tables in which clsid is looked up.
extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return zq::ComServer().GetClassObject(clsid, riid, ppv);
}

extern "C" HRESULT __stdcall DllRegisterServer() { return zq::ComServer().RegisterServer(); }

extern "C" HRESULT __stdcall DllUnregisterServer() { return zq::ComServer().UnregisterServer(); }
