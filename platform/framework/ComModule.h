// The COM server: its object map, the per-row class-factory cache and registration.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <span>

#include "framework/ComObject.h"

namespace fw {

// One creatable class. A null creator is a class not built yet: no factory, and
// DllGetClassObject answers CLASS_E_CLASSNOTAVAILABLE for it.
struct ObjectMapEntry {
    CLSID clsid;
    UINT registryScript;  // REGISTRY resource id of the class's script
    bool aggregatable;
    CreatorFn creator;
    IClassFactory* factory = nullptr;  // created on first request, released by Term()
};

inline constexpr bool Aggregatable = true;
inline constexpr bool NotAggregatable = false;

class ComModule {
public:
    // Stores the LIBID, the object map and the automatic entries (scanned after the map).
    void Init(const GUID& libid, std::span<ObjectMapEntry> map, std::span<ObjectMapEntry> autoEntries) noexcept;
    // Releases every cached class factory and the type information.
    void Term() noexcept;

    const GUID& LibId() const noexcept { return m_libid; }

    // Out pointer null first; first row with the CLSID, then the automatic entries.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;
    // S_OK when no object and no lock is alive.
    HRESULT CanUnloadNow() const noexcept;

    // Each row's REGISTRY script (fw::UpdateRegistryFromResource) in order (stop at the first failure), the automatic
    // entries, then the type library of the module (TYPELIB resource 1).
    HRESULT RegisterServer() noexcept;
    // The same in removal; keys and type library already gone are no failure.
    HRESULT UnregisterServer() noexcept;

private:
    HRESULT FromRows(std::span<ObjectMapEntry> rows, REFCLSID clsid, REFIID riid, void** ppv, bool& matched) noexcept;

    GUID m_libid = GUID_NULL;
    std::span<ObjectMapEntry> m_map;
    std::span<ObjectMapEntry> m_auto;
};

}  // namespace fw
