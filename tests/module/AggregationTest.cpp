// Aggregation is allowed exactly for the classes whose object-map row says so, checked
// for every class that is built (the others have no factory yet).
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <cstdlib>

#include "ZQControls.h"

namespace {

// One expectation: the name labels failures, and the CLSID is held by address and read when the
// factory is asked for.
struct Row {
    const char* name;
    const CLSID* clsid;
    bool aggregatable;
};

// The flags are written out by hand, not read from the module, so a change to a class's object-map
// row needs the same change here.
const Row kRows[] = {
    {"ZQGridVec1D", &CLSID_ZQGridVec1D, true},
    {"ZQGridVec3D", &CLSID_ZQGridVec3D, true},
    {"ZQNameCombo", &CLSID_ZQNameCombo, true},
    {"ZQNameEdit", &CLSID_ZQNameEdit, true},
    {"ZQPickControler", &CLSID_ZQPickControler, true},
    {"ZQFrameCombo", &CLSID_ZQFrameCombo, false},
    {"CoZQWorkingFrame", &CLSID_CoZQWorkingFrame, false},
    {"CoZQSelfFrame", &CLSID_CoZQSelfFrame, false},
    {"CoZQGeometricCenterFrame", &CLSID_CoZQGeometricCenterFrame, false},
    {"CoZQLocatorFrame", &CLSID_CoZQLocatorFrame, false},
    {"CoZQCreateFrame", &CLSID_CoZQCreateFrame, false},
    {"ZQMirvexValidator", &CLSID_ZQMirvexValidator, false},
    {"ZQNameList", &CLSID_ZQNameList, false},
    {"ZQFrameEdit", &CLSID_ZQFrameEdit, false},
    {"ZQNewMirvexObjValidator", &CLSID_ZQNewMirvexObjValidator, false},
    {"CoZQSelfRelativeFrame", &CLSID_CoZQSelfRelativeFrame, false},
    {"ZQColumnParams", &CLSID_ZQColumnParams, false},
    {"ZQColumnParamsCollection", &CLSID_ZQColumnParamsCollection, false},
    {"ZQMultiListDescription", &CLSID_ZQMultiListDescription, false},
    {"ZQMultiList", &CLSID_ZQMultiList, false},
    {"ZQAlwaysValidator", &CLSID_ZQAlwaysValidator, true},
    {"ZQWeldLocationTaskValidator", &CLSID_ZQWeldLocationTaskValidator, false},
    {"ZQLocationOperationValidator", &CLSID_ZQLocationOperationValidator, false},
    {"ZQGunValidator", &CLSID_ZQGunValidator, false},
    {"ZQObjectTypeValidator", &CLSID_ZQObjectTypeValidator, true},
    {"ZQQivObjectTypeValidator", &CLSID_ZQQivObjectTypeValidator, true},
    {"ZQUnloadedObjectTypeValidator", &CLSID_ZQUnloadedObjectTypeValidator, true},
    {"ZQConnectedObjectTypeValidator", &CLSID_ZQConnectedObjectTypeValidator, true},
    {"CoZQOperationRelationValidator", &CLSID_CoZQOperationRelationValidator, true},
    {"ZQNewOpTarValidator", &CLSID_ZQNewOpTarValidator, false},
    {"ZQOpNameCombo", &CLSID_ZQOpNameCombo, true},
    {"ZQSimulatedObjectForNewOperationValidator", &CLSID_ZQSimulatedObjectForNewOperationValidator, false},
};

// An outer object that only counts its references.
class Outer : public IUnknown {
public:
    // Clears the result before refusing, and counts a reference before handing itself out, as COM
    // requires. An aggregated object that asks its outer for another interface gets E_NOINTERFACE.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // Nothing is deleted at zero because the object is a local of the test, which also uses it on
    // one thread, so plain arithmetic is enough.
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    ULONG refs() const { return m_refs; }

private:
    // Starts at one for the test's own reference, the value each row must come back to.
    ULONG m_refs = 1;
};

TEST(Aggregation, AllowedExactlyWhereTheObjectMapSays) {
    CoInitialize(nullptr);
    HMODULE dll = LoadLibraryA(std::getenv("ZQ_DLL"));
    ASSERT_NE(dll, nullptr);
    using GetClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(GetProcAddress(dll, "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    int built = 0;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        IClassFactory* factory = nullptr;
        const HRESULT found = get(*row.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        // A class without a factory is skipped; any other failure ends the test.
        if (found == CLASS_E_CLASSNOTAVAILABLE) continue;  // not built yet
        ASSERT_EQ(found, S_OK);
        ++built;
        Outer outer;
        // A non-null start value shows that a refusing factory sets the result to null itself.
        IUnknown* inner = reinterpret_cast<IUnknown*>(1);
        const HRESULT hr = factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner));
        if (row.aggregatable) {
            EXPECT_EQ(hr, S_OK);
            ASSERT_NE(inner, nullptr);
            // For an aggregate the factory returns the inner object's own IUnknown, which does not
            // delegate to the outer, so this release ends the inner object.
            inner->Release();
        } else {
            EXPECT_EQ(hr, CLASS_E_NOAGGREGATION);
            EXPECT_EQ(inner, nullptr);
        }
        // Checked after the inner object's release: a reference to the outer that was kept would
        // leave 2, and one released too often would leave 0.
        EXPECT_EQ(outer.refs(), 1u);
        // Inside an aggregate only IUnknown may be asked for.
        if (row.aggregatable) {
            void* p = reinterpret_cast<void*>(1);
            // Asking for IDispatch with an outer must fail even for an aggregatable class, since
            // the outer needs the inner's own IUnknown to control its lifetime.
            EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, &p), CLASS_E_NOAGGREGATION);
            EXPECT_EQ(p, nullptr);
        }
        factory->Release();
    }
    // Keeps the test from passing when nearly all rows were skipped as not available.
    EXPECT_GE(built, 3);
}

}  // namespace
