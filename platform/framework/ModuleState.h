// Which module resources load from. Outside any guard it is the host's exe; a ModuleState
// guard makes it the library's own module (fw::ModuleInstance()) until the guard ends.
#pragma once
#include <windows.h>
#include <string>

#include "framework/Hresult.h"

namespace fw {

class ModuleState {
public:
    ModuleState() noexcept;
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

private:
    HINSTANCE m_previous;
};

// The module resources load from now.
HINSTANCE ResourceInstance() noexcept;

// A string of the current resource module's string table as narrow ANSI text
// (empty when there is no such string).
std::string LoadString(UINT id);
HCURSOR LoadCursor(UINT id) noexcept;
HICON LoadIcon(UINT id) noexcept;
HMENU LoadMenu(UINT id) noexcept;
HBITMAP LoadBitmap(UINT id) noexcept;

// A COM method's body: switches to the library's module state and turns exceptions into
// HRESULTs (bad_alloc: E_OUTOFMEMORY).
template <class F>
HRESULT ComCall(F&& f) noexcept {
    ModuleState state;
    return Guarded(static_cast<F&&>(f));
}

}  // namespace fw
