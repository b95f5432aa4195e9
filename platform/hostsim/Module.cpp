// host.dll's COM server: class objects of the host classes and their registration.
#include <windows.h>
#include <ole2.h>
#include <algorithm>
#include <array>
#include "framework/Hresult.h"
#include "framework/ComModule.h"
#include "framework/ComObject.h"
#include "framework/UniqueAny.h"
#include "Application.h"
#include "Collections.h"
#include "FrameHandler.h"
#include "HostState.h"
#include "TApiObj.h"
#include "Viewers.h"

namespace {

fw::ComModule server;

// Lets a string literal be a template argument, so each creator carries its own switch name at
// compile time. N is deduced and includes the terminator: "create TApiObj" gives 15.
template <size_t N>
struct OpName {
    char text[N];
    constexpr OpName(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// A host class whose creation a test can switch to failure ("create <class>").
template <class T, OpName Op>
HRESULT Creator(IUnknown* outer, REFIID riid, void** ppv) noexcept {
    if (HostState::the().log.IsFailing(Op.text)) {
        // COM callers expect a null out pointer with a failed creation.
        if (ppv) *ppv = nullptr;
        return E_OUTOFMEMORY;
    }
    return fw::CreatorFor<T>(outer, riid, ppv);
}

// The one list of creatable classes: the server creates from it, and registration and
// unregistration loop over it. The array size must grow with each added row.
std::array<fw::ObjectMapEntry, 8> classes{{
    {CLSID_PickProviderCollection, 0, fw::NotAggregatable,
     Creator<PickProviderCollection, "create PickProviderCollection">},
    {CLSID_HostOptions, 0, fw::NotAggregatable, Creator<HostOptions, "create HostOptions">},
    {CLSID_TApiObj, 0, fw::NotAggregatable, Creator<TApiObj, "create TApiObj">},
    {CLSID_DispatchCollection, 0, fw::NotAggregatable, Creator<DispatchCollection, "create DispatchCollection">},
    {CLSID_MORBComparableCollection, 0, fw::NotAggregatable,
     Creator<ComparableCollection, "create ComparableCollection">},
    {CLSID_CircleCenterFrameHandler, 0, fw::NotAggregatable,
     Creator<CircleCenterFrameHandler, "create CircleCenterFrameHandler">},
    {CLSID_ThreePointsFrameHandler, 0, fw::NotAggregatable,
     Creator<ThreePointsFrameHandler, "create ThreePointsFrameHandler">},
    {CLSID_TwoPointsFrameHandler, 0, fw::NotAggregatable,
     Creator<TwoPointsFrameHandler, "create TwoPointsFrameHandler">},
}};

// A GUID in braces takes 38 characters and the terminator, so 40 is enough.
std::wstring ClassKey(const CLSID& clsid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(clsid, text, 40);
    return std::wstring(L"CLSID\\") + text;
}

HRESULT SetValue(HKEY key, const wchar_t* name, const std::wstring& value) {
    // The byte count of a REG_SZ value includes the terminator: "abc" is stored as (3 + 1) * 2 = 8
    // bytes.
    const LONG rc = ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT RegisterClass(const CLSID& clsid, const std::wstring& modulePath) {
    fw::UniqueHkey key;
    const std::wstring path = ClassKey(clsid) + L"\\InprocServer32";
    const LONG rc =
        ::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
    if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
    // The null name writes the key's default value, which is where COM looks for the path of the
    // DLL.
    FW_RETURN_IF_FAILED(SetValue(key.get(), nullptr, modulePath));
    return SetValue(key.get(), L"ThreadingModel", L"Apartment");
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(instance);
        fw::SetModuleInstance(instance);
        // The class table has to be in place before COM can ask DllGetClassObject for a class, and
        // process attach comes before any such call.
        server.Init(GUID_NULL, classes, {});
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) { return server.GetClassObject(clsid, riid, ppv); }

STDAPI DllCanUnloadNow() { return server.CanUnloadNow(); }

STDAPI DllRegisterServer() {
    return fw::Guarded([] {
        const std::wstring path = fw::ModulePath();
        // Stops at the first failure; rows registered before it stay in the registry.
        for (const auto& row : classes) FW_RETURN_IF_FAILED(RegisterClass(row.clsid, path));
        return S_OK;
    });
}

STDAPI DllUnregisterServer() {
    return fw::Guarded([] {
        for (const auto& row : classes) {
            const LONG rc = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(row.clsid).c_str());
            // A key that isn't there counts as removed, so unregistering twice, or after a partial
            // registration, succeeds.
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(rc);
        }
        return S_OK;
    });
}
