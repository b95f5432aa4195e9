#pragma once
// ZQControls.dll loaded from the build tree (module/ beside bench/), its class objects
// reached through DllGetClassObject, so creation needs no registration.
#include <windows.h>
#include <ole2.h>

#include <string>

#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"

namespace bench {

class ServerDll {
public:
    ServerDll();
    explicit operator bool() const { return m_getClassObject != nullptr; }
    // The DLL's full path (its type library is inside).
    const std::wstring& Path() const { return m_path; }
    HRESULT ClassObject(REFCLSID clsid, fw::ComPtr<IClassFactory>& factory) const;

private:
    using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    std::wstring m_path;
    fw::UniqueModule m_dll;
    GetClassObjectFn m_getClassObject = nullptr;
};

// The directory of the running executable, with its trailing backslash.
std::wstring ExeDirectory();

}  // namespace bench
