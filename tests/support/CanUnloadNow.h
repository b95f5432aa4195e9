#pragma once
// What a loaded DLL's DllCanUnloadNow answers: S_OK when none of its objects and locks is
// alive; E_FAIL when the DLL is not loaded or exports none.
#include <windows.h>

namespace zqtest {

inline HRESULT CanUnloadNow(const wchar_t* module) {
    using CanUnload = HRESULT(__stdcall*)();
    const HMODULE dll = ::GetModuleHandleW(module);
    const auto f =
        dll ? reinterpret_cast<CanUnload>(reinterpret_cast<void*>(::GetProcAddress(dll, "DllCanUnloadNow"))) : nullptr;
    return f ? f() : E_FAIL;
}

}  // namespace zqtest
