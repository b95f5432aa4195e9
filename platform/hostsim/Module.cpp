// host.dll's COM server: class objects of the host classes and their registration.
#include <windows.h>
#include <ole2.h>
#include <array>
#include "framework/Hresult.h"
#include "framework/ComModule.h"
#include "framework/ComObject.h"
#include "framework/UniqueAny.h"
#include "Application.h"
#include "Collections.h"
#include "FrameHandler.h"
#include "TApiObj.h"
#include "Viewers.h"

namespace {

fw::ComModule server;

std::array<fw::ObjectMapEntry, 8> classes{{
    {CLSID_PickProviderCollection, 0, fw::NotAggregatable, fw::CreatorFor<PickProviderCollection>},
    {CLSID_HostOptions, 0, fw::NotAggregatable, fw::CreatorFor<HostOptions>},
    {CLSID_TApiObj, 0, fw::NotAggregatable, fw::CreatorFor<TApiObj>},
    {CLSID_DispatchCollection, 0, fw::NotAggregatable, fw::CreatorFor<DispatchCollection>},
    {CLSID_MORBComparableCollection, 0, fw::NotAggregatable, fw::CreatorFor<ComparableCollection>},
    {CLSID_CircleCenterFrameHandler, 0, fw::NotAggregatable, fw::CreatorFor<CircleCenterFrameHandler>},
    {CLSID_ThreePointsFrameHandler, 0, fw::NotAggregatable, fw::CreatorFor<ThreePointsFrameHandler>},
    {CLSID_TwoPointsFrameHandler, 0, fw::NotAggregatable, fw::CreatorFor<TwoPointsFrameHandler>},
}};

std::wstring ClassKey(const CLSID& clsid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(clsid, text, 40);
    return std::wstring(L"CLSID\\") + text;
}

HRESULT SetValue(HKEY key, const wchar_t* name, const std::wstring& value) {
    const LONG rc = ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT RegisterClass(const CLSID& clsid, const std::wstring& modulePath) {
    fw::UniqueHkey key;
    const std::wstring path = ClassKey(clsid) + L"\\InprocServer32";
    const LONG rc = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
    if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
    FW_RETURN_IF_FAILED(SetValue(key.get(), nullptr, modulePath));
    return SetValue(key.get(), L"ThreadingModel", L"Apartment");
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(instance);
        fw::SetModuleInstance(instance);
        server.Init(GUID_NULL, classes, {});
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) { return server.GetClassObject(clsid, riid, ppv); }

STDAPI DllCanUnloadNow() { return server.CanUnloadNow(); }

STDAPI DllRegisterServer() {
    return fw::Guarded([] {
        const std::wstring path = fw::ModulePath();
        for (const auto& row : classes) FW_RETURN_IF_FAILED(RegisterClass(row.clsid, path));
        return S_OK;
    });
}

STDAPI DllUnregisterServer() {
    return fw::Guarded([] {
        for (const auto& row : classes) {
            const LONG rc = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(row.clsid).c_str());
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(rc);
        }
        return S_OK;
    });
}
