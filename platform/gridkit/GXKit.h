#pragma once
// Start-up and shut-down of the kit, and the process-wide formatting object.
#include "gridkit/CGXDrawingAndFormatting.h"

// Registers the window class "GXWND" in `module` (default: the module that
// holds the kit's code, so a DLL's dialog templates find it). Answers FALSE
// when the class cannot be registered.
BOOL GXInit(HINSTANCE module = nullptr);
// Unregisters the class and deletes the installed formatting object.
void GXForceTerminate();
// Installs `tools` (the kit owns it from now on; the previous one is deleted).
// Null restores the kit's own formatting.
void GXSetDaFTools(CGXDrawingAndFormatting* tools);
// The installed object, or the kit's own one: never null.
CGXDrawingAndFormatting* GXGetDaFTools();
// The module the class was registered in (null before GXInit).
HINSTANCE GXGetClassModule();

inline constexpr const char* GX_WNDCLASS = "GXWND";
