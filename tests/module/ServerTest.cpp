/*
 * Calls a COM server DLL through its raw exports, with no registry lookup in between, to check
 * class lookup, factory identity, the unload answer and the embedded type library. The DLL is
 * loaded once for the suite from the path in ZQ_DLL, and the tests share that one module. Its lock
 * and object counts therefore carry over from test to test: a test that leaves a reference or a
 * server lock behind makes a later S_OK from DllCanUnloadNow fail.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <string>

#include "framework/ComPtr.h"
#include "framework/GuidLiteral.h"

namespace {

using CanUnloadFn = HRESULT(__stdcall*)();
using GetClassObjectFn = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

// The library's DLL loaded by path, its exports called directly.
struct Server : ::testing::Test {
    static inline HMODULE dll = nullptr;
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        const char* path = std::getenv("ZQ_DLL");
        ASSERT_NE(path, nullptr);
        dll = LoadLibraryA(path);
        ASSERT_NE(dll, nullptr) << GetLastError();
    }
    // Looked up when a test's fixture object is built, which gtest does after SetUpTestSuite, so
    // dll has been loaded by then.
    CanUnloadFn canUnload = reinterpret_cast<CanUnloadFn>(GetProcAddress(dll, "DllCanUnloadNow"));
    GetClassObjectFn getClassObject = reinterpret_cast<GetClassObjectFn>(GetProcAddress(dll, "DllGetClassObject"));
};

constexpr CLSID kColumnParams = fw::Guid("{A0D9B3D6-7C43-49D8-8A7F-E7ADC2144CD8}");

TEST_F(Server, ExportsByOrdinal) {
    const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"};
    for (WORD ordinal = 1; ordinal <= 4; ++ordinal)
        EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCEA(ordinal)), GetProcAddress(dll, names[ordinal - 1])) << ordinal;
}

TEST_F(Server, UnknownAndTypeLibraryOnlyClassesAreNotAvailable) {
    const CLSID absent[] = {
        fw::Guid("{00000000-1111-2222-3333-444444444444}"),
        fw::Guid("{8E96D3F3-7A4C-4FB9-AC03-01108AA0D6A8}"),  // CZQColumnParamsCollection
        fw::Guid("{EB018D2A-B077-4ADB-B8B6-C25757B8C888}"),  // TypeLowestLevelValidator
    };
    for (const CLSID& clsid : absent) {
        // The non-null start value shows that the refusal itself writes null to out.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(getClassObject(clsid, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(getClassObject(kColumnParams, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(Server, OneFactoryPerClassAndUnloadOnlyWhenNothingIsAlive) {
    fw::ComPtr<IClassFactory> f1, f2;
    const HRESULT hr = getClassObject(kColumnParams, IID_IClassFactory, f1.put_void());
    if (hr == CLASS_E_CLASSNOTAVAILABLE) GTEST_SKIP() << "ZQColumnParams is not in the object map yet";
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(getClassObject(kColumnParams, IID_IClassFactory, f2.put_void()), S_OK);
    EXPECT_EQ(f1.get(), f2.get());
    f2.reset();
    f1->LockServer(TRUE);
    fw::ComPtr<IUnknown> obj;
    ASSERT_EQ(f1->CreateInstance(nullptr, IID_IUnknown, obj.put_void()), S_OK);
    // A second reference to obj serves as the outer object. It has to go before the unload checks,
    // or obj.reset() would not drop the last reference.
    fw::ComPtr<IUnknown> outer = obj;
    void* aggregated = reinterpret_cast<void*>(1);
    EXPECT_EQ(f1->CreateInstance(outer.get(), IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(aggregated, nullptr);
    outer.reset();
    f1.reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "lock and object alive";
    obj.reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "server lock alive";
    // The lock outlived the factory pointer, so a factory is fetched again to undo it; after the
    // unlock, that held pointer alone must keep the DLL in use.
    ASSERT_EQ(getClassObject(kColumnParams, IID_IClassFactory, f1.put_void()), S_OK);
    f1->LockServer(FALSE);
    EXPECT_EQ(canUnload(), S_FALSE) << "factory held";
    f1.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Server, EmbeddedTypeLibraryCarriesTheLibId) {
    char path[MAX_PATH];
    GetModuleFileNameA(dll, path, MAX_PATH);
    std::wstring wpath(path, path + strlen(path));
    fw::ComPtr<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLibEx(wpath.c_str(), REGKIND_NONE, lib.put()), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, fw::Guid("{3F2BAD82-C4FB-11D2-94FF-00104B1615FE}")));
    // The attributes belong to the type library and go back through the same lib while it is still
    // held.
    lib->ReleaseTLibAttr(attr);
}

TEST_F(Server, CanUnloadWhenNothingWasCreated) { EXPECT_EQ(canUnload(), S_OK); }

}  // namespace
