/*
 * Keeps one process-wide record of the module holding the grid's window class and of the installed
 * formatting object. GXInit sets the module, and a repeated call for the same one returns at once;
 * GXForceTerminate clears both. Formatting lookups need neither call, as they fall back to a
 * built-in object.
 */
#include "gridkit/GXKit.h"

#include "gridkit/CGXGridWnd.h"

#include <memory>

namespace {
struct KitState {
    HINSTANCE module = nullptr;
    std::unique_ptr<CGXDrawingAndFormatting> tools;
};
KitState& Kit() {
    static KitState state;
    return state;
}
HINSTANCE ThisModule() {
    // Finds the module by an address inside it, without adding a reference that would need
    // FreeLibrary.
    HMODULE m = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &m);
    return m;
}
}  // namespace

BOOL GXInit(HINSTANCE module) {
    KitState& kit = Kit();
    if (!module) module = ThisModule();
    if (kit.module == module) return TRUE;
    WNDCLASSEXA wc{sizeof wc};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = CGXGridWnd::ClassWindowProc;
    wc.hInstance = module;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = GX_WNDCLASS;
    if (!::RegisterClassExA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return FALSE;
    kit.module = module;
    return TRUE;
}

void GXForceTerminate() {
    KitState& kit = Kit();
    // Windows refuses to unregister a class that still has windows, so the grids must be destroyed
    // first.
    if (kit.module) ::UnregisterClassA(GX_WNDCLASS, kit.module);
    kit.module = nullptr;
    kit.tools.reset();
}

void GXSetDaFTools(CGXDrawingAndFormatting* tools) { Kit().tools.reset(tools); }

CGXDrawingAndFormatting* GXGetDaFTools() {
    static CGXDrawingAndFormatting kitOwn;
    KitState& kit = Kit();
    return kit.tools ? kit.tools.get() : &kitOwn;
}

HINSTANCE GXGetClassModule() { return Kit().module; }
