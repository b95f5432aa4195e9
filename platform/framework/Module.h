// Process-wide state of the COM server: its module instance, its lock count, its critical
// section and the type information of its embedded type library.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <string>

namespace fw {

// The module whose resources and type library are the library's own. The DLL sets it
// from DllMain; a test executable may set its own. Unset, it is the process's exe.
void SetModuleInstance(HINSTANCE instance) noexcept;
HINSTANCE ModuleInstance() noexcept;
std::wstring ModulePath();

// Every live object and every LockServer(TRUE) holds one lock.
void ModuleLock() noexcept;
void ModuleUnlock() noexcept;
LONG ModuleLockCount() noexcept;

// The module's critical section.
class ModuleCriticalSection {
public:
    ModuleCriticalSection() noexcept;
    ~ModuleCriticalSection();
    ModuleCriticalSection(const ModuleCriticalSection&) = delete;
    ModuleCriticalSection& operator=(const ModuleCriticalSection&) = delete;
    static CRITICAL_SECTION& Get() noexcept;
};

// Type information of one interface from the module's own type library
// (LoadTypeLibEx(<module path>, REGKIND_NONE), loaded once; each interface cached).
HRESULT GetTypeInfoOf(REFIID iid, ITypeInfo** out) noexcept;
HRESULT GetModuleTypeLib(ITypeLib** out) noexcept;
// Drops the cached type library and type information.
void ReleaseTypeInfoCache() noexcept;

}  // namespace fw
