/*
 * Finds the control DLL relative to the running executable, loads it and asks its exported entry
 * for class factories directly.
 */
#include "ServerDll.h"

namespace bench {

std::wstring ExeDirectory() {
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    // Cuts after the last backslash: "C:\b\x.exe" becomes "C:\b\".
    path.resize(path.find_last_of(L'\\') + 1);
    return path;
}

ServerDll::ServerDll() : m_path(ExeDirectory() + L"..\\module\\ZQControls.dll") {
    m_dll.reset(::LoadLibraryW(m_path.c_str()));
    if (!m_dll) return;
    m_getClassObject =
        reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(::GetProcAddress(m_dll.get(), "DllGetClassObject")));
}

HRESULT ServerDll::ClassObject(REFCLSID clsid, fw::ComPtr<IClassFactory>& factory) const {
    // Emptied first, so a failed call does not leave an earlier factory behind.
    factory.reset();
    if (!m_getClassObject) return E_FAIL;
    return m_getClassObject(clsid, IID_IClassFactory, factory.put_void());
}

}  // namespace bench
