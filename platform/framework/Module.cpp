/*
 * Holds the server's module handle, lock count and critical section, and serves type information
 * from the type library embedded in the module. A request for one interface takes the critical
 * section, looks in the cache, and on a miss goes through the library, which is itself loaded on
 * first use. The module instance has to be set before the first such request, because the cached
 * library is not reloaded when the instance changes.
 */
#include "framework/Module.h"

#include <map>
#include <new>

#include "framework/ComPtr.h"
#include "framework/Hresult.h"

namespace fw {
namespace {

HINSTANCE g_instance = nullptr;
LONG g_locks = 0;

struct CriticalSection {
    CRITICAL_SECTION cs;
    CriticalSection() noexcept { ::InitializeCriticalSection(&cs); }
    ~CriticalSection() { ::DeleteCriticalSection(&cs); }
};

CRITICAL_SECTION& Section() noexcept {
    static CriticalSection s;
    return s.cs;
}

// Byte order rather than numeric field order; the map only needs some consistent ordering.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const noexcept { return memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Members are destroyed in reverse order, so the type infos are released before their library.
struct TypeInfoCache {
    ComPtr<ITypeLib> lib;
    std::map<GUID, ComPtr<ITypeInfo>, GuidLess> infos;
};

TypeInfoCache& Cache() {
    static TypeInfoCache c;
    return c;
}

}  // namespace

void SetModuleInstance(HINSTANCE instance) noexcept { g_instance = instance; }

HINSTANCE ModuleInstance() noexcept { return g_instance ? g_instance : ::GetModuleHandleW(nullptr); }

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A truncated path fills the buffer and returns its full size. A path of 300 characters
        // first returns 260, the buffer grows to 520, and the second call returns 300.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void ModuleLock() noexcept { ::InterlockedIncrement(&g_locks); }
void ModuleUnlock() noexcept { ::InterlockedDecrement(&g_locks); }
LONG ModuleLockCount() noexcept { return g_locks; }

ModuleCriticalSection::ModuleCriticalSection() noexcept { ::EnterCriticalSection(&Section()); }
ModuleCriticalSection::~ModuleCriticalSection() { ::LeaveCriticalSection(&Section()); }
CRITICAL_SECTION& ModuleCriticalSection::Get() noexcept { return Section(); }

HRESULT GetModuleTypeLib(ITypeLib** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        ModuleCriticalSection lock;
        TypeInfoCache& c = Cache();
        if (!c.lib) {
            const std::wstring path = ModulePath();
            FW_RETURN_IF_FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, c.lib.put()));
        }
        return c.lib.copy_to(out);
    });
}

HRESULT GetTypeInfoOf(REFIID iid, ITypeInfo** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        ModuleCriticalSection lock;
        TypeInfoCache& c = Cache();
        auto it = c.infos.find(iid);
        if (it == c.infos.end()) {
            ComPtr<ITypeLib> lib;
            // Enters the critical section a second time on this thread, which Windows critical
            // sections allow.
            FW_RETURN_IF_FAILED(GetModuleTypeLib(lib.put()));
            ComPtr<ITypeInfo> info;
            // A failure returns before the insertion below, so a later call asks again.
            FW_RETURN_IF_FAILED(lib->GetTypeInfoOfGuid(iid, info.put()));
            it = c.infos.emplace(iid, std::move(info)).first;
        }
        return it->second.copy_to(out);
    });
}

void ReleaseTypeInfoCache() noexcept {
    TypeInfoCache old;
    {
        ModuleCriticalSection lock;
        TypeInfoCache& c = Cache();
        old.infos.swap(c.infos);
        old.lib.swap(c.lib);
    }
    // Released outside the section.
}

}  // namespace fw
