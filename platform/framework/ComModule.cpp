/*
 * Answers class-object requests from two tables of rows and writes or removes the server's
 * registration. Init must come first, as every table walk uses the spans it stores. A request
 * creates the row's factory once, caches it in the row and hands out further references, until
 * Term empties the cache. Registration walks the same rows, then handles the type library loaded
 * from the module itself.
 */
#include "framework/ComModule.h"

#include <windows.h>
#include <ole2.h>

#include "framework/ClassFactory.h"
#include "framework/Hresult.h"
#include "framework/Module.h"
#include "framework/Registrar.h"

namespace fw {

// Only the spans are stored, and factories are cached in the rows themselves, so both arrays must
// be writable and outlive their use here.
void ComModule::Init(const GUID& libid, std::span<ObjectMapEntry> map, std::span<ObjectMapEntry> autoEntries) noexcept {
    m_libid = libid;
    m_map = map;
    m_auto = autoEntries;
}

void ComModule::Term() noexcept {
    for (auto rows : {m_map, m_auto}) {
        for (ObjectMapEntry& row : rows) {
            IClassFactory* f = nullptr;
            {
                ModuleCriticalSection lock;
                // The pointer is taken out under the lock but released after it, so Release does
                // not run inside the critical section.
                f = std::exchange(row.factory, nullptr);
            }
            if (f) f->Release();
        }
    }
    ReleaseTypeInfoCache();
}

HRESULT ComModule::FromRows(std::span<ObjectMapEntry> rows, REFCLSID clsid, REFIID riid, void** ppv,
                            bool& matched) noexcept {
    for (ObjectMapEntry& row : rows) {
        if (row.clsid != clsid) continue;
        // Tells the caller that the class is listed, even if its creator is null or its factory
        // fails.
        matched = true;
        if (!row.creator) return CLASS_E_CLASSNOTAVAILABLE;
        if (!row.factory) {
            ModuleCriticalSection lock;
            // Tested again under the lock, because another thread may have filled the row since
            // the first test; a second factory would overwrite the cached one.
            if (!row.factory) FW_RETURN_IF_FAILED(ClassFactory::Create(row.creator, row.aggregatable, &row.factory));
        }
        // Adds the client's own reference; the cache keeps the one from Create.
        return row.factory->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppv);
    *ppv = nullptr;
    bool matched = false;
    HRESULT hr = FromRows(m_map, clsid, riid, ppv, matched);
    if (*ppv) return hr;
    // A row that matched but gave nothing falls through to the automatic entries.
    bool matchedAuto = false;
    const HRESULT hrAuto = FromRows(m_auto, clsid, riid, ppv, matchedAuto);
    // An automatic row for the same class decides the result. If the map row has a null creator
    // and the automatic row a working one, the client gets the latter's factory.
    if (matchedAuto) return hrAuto;
    return matched ? hr : CLASS_E_CLASSNOTAVAILABLE;
}

// A factory held only by the cache has a count of 1 and no module lock, so it does not keep the
// module loaded.
HRESULT ComModule::CanUnloadNow() const noexcept { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

namespace {

struct TypeLibKey {
    GUID libid;
    WORD major, minor;
    LCID lcid;
    SYSKIND syskind;
};

HRESULT ModuleTypeLib(ComPtr<ITypeLib>& lib, std::wstring& path) {
    path = ModulePath();
    // REGKIND_NONE loads the library without registering it, which matters because removal calls
    // this too.
    return ::LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib.put());
}

bool IsAlreadyGone(HRESULT hr) noexcept {
    return hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ||
           hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

}  // namespace

HRESULT ComModule::RegisterServer() noexcept {
    return Guarded([&]() -> HRESULT {
        const HMODULE module = ModuleInstance();
        HRESULT hr = S_OK;
        for (auto rows : {m_map, m_auto}) {
            for (const ObjectMapEntry& row : rows) {
                hr = UpdateRegistryFromResource(module, row.registryScript, true);
                FW_RETURN_IF_FAILED(hr);
            }
        }
        ComPtr<ITypeLib> lib;
        std::wstring path;
        FW_RETURN_IF_FAILED(ModuleTypeLib(lib, path));
        // RegisterTypeLib takes a non-const path, hence data() rather than c_str().
        return ::RegisterTypeLib(lib.get(), path.data(), nullptr);
    });
}

HRESULT ComModule::UnregisterServer() noexcept {
    return Guarded([&]() -> HRESULT {
        const HMODULE module = ModuleInstance();
        for (auto rows : {m_map, m_auto}) {
            for (const ObjectMapEntry& row : rows) {
                const HRESULT hr = UpdateRegistryFromResource(module, row.registryScript, false);
                if (FAILED(hr) && !IsAlreadyGone(hr)) return hr;
            }
        }
        ComPtr<ITypeLib> lib;
        std::wstring path;
        FW_RETURN_IF_FAILED(ModuleTypeLib(lib, path));
        TLIBATTR* attr = nullptr;
        FW_RETURN_IF_FAILED(lib->GetLibAttr(&attr));
        // The fields are copied because ReleaseTLibAttr frees the structure they come from.
        const TypeLibKey key{attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind};
        lib->ReleaseTLibAttr(attr);
        // Not registered (any more): nothing to remove. Wine answers E_INVALIDARG from
        // UnRegisterTypeLib in that case, so ask first.
        BSTR registered = nullptr;
        if (FAILED(::QueryPathOfRegTypeLib(key.libid, key.major, key.minor, key.lcid, &registered))) return S_OK;
        ::SysFreeString(registered);
        const HRESULT hr = ::UnRegisterTypeLib(key.libid, key.major, key.minor, key.lcid, key.syskind);
        // The registration may vanish between the query and this call, so an already-gone result
        // still counts as success.
        return IsAlreadyGone(hr) ? S_OK : hr;
    });
}

}  // namespace fw
