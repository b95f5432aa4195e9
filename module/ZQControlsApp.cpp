#include "ZQControlsApp.h"

#include <ole2.h>

#include "ObjectMap.h"
#include "ZQControls.h"
#include "framework/ModuleState.h"

// The one application object of the process.
CZQControlsApp theApp;

BOOL CZQControlsApp::InitInstance() {
    // GRID KIT START-UP: GXInit(); then install the library's drawing-and-formatting
    // object for every grid: GXSetDaFTools(new CZQDrawingTools).

    // The result is not looked at: a host that initialised COM already gets S_FALSE,
    // one in another apartment model RPC_E_CHANGED_MODE; either way the library runs.
    (void)::CoInitialize(nullptr);

    zq::ComServer().Init(LIBID_ZQCONTROLSLib, zq::ObjectMap(), zq::AutoObjectEntries());
    return fw::WinApp::InitInstance();
}

int CZQControlsApp::ExitInstance() {
    fw::ModuleState state;
    // GRID KIT SHUTDOWN: GXSetDaFTools(NULL); GXForceTerminate(). The drawing tools
    // object is the kit's from installation on; the library does not delete it.

    zq::ComServer().Term();
    return fw::WinApp::ExitInstance();
}
