#include "ZQControlsApp.h"

#include <ole2.h>

#include "ObjectMap.h"
#include "ZQControls.h"
#include "common/CZQDrawingTools.h"
#include "framework/ModuleState.h"
#include "gridkit/GXKit.h"

#include <new>

// The one application object of the process.
CZQControlsApp theApp;

BOOL CZQControlsApp::InitInstance() {
    // The grid class lives in this DLL, so its dialog templates find "GXWND".
    GXInit();
    // Every grid formats its cells through the library's object; the kit owns it.
    GXSetDaFTools(new (std::nothrow) CZQDrawingTools);

    // The result is not looked at: a host that initialised COM already gets S_FALSE,
    // one in another apartment model RPC_E_CHANGED_MODE; either way the library runs.
    (void)::CoInitialize(nullptr);

    zq::ComServer().Init(LIBID_ZQCONTROLSLib, zq::ObjectMap(), zq::AutoObjectEntries());
    return fw::WinApp::InitInstance();
}

int CZQControlsApp::ExitInstance() {
    fw::ModuleState state;
    // The drawing tools object is the kit's from installation on; the library does not
    // delete it.
    GXSetDaFTools(nullptr);
    GXForceTerminate();

    zq::ComServer().Term();
    return fw::WinApp::ExitInstance();
}
