/*
 * Tests COM objects from creation to destruction: interface lookup, aggregation, class factories
 * and calls by dispatch id through a type library. CThing is the common subject and counts its
 * destructions in a global, which the tests set to zero just before the release they measure.
 * Outer plays the aggregating owner and exposes its reference count. Module lock counts are
 * compared with a value taken earlier in the same test, because the count is shared by the whole
 * module.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "FwTest.h"
#include "framework/ClassFactory.h"
#include "framework/ComModule.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "framework/GuidLiteral.h"
#include "framework/MessageScope.h"
#include "framework/Variant.h"

namespace {

int g_destroyed = 0;

class CThing : public fw::ObjectRoot, public fw::Dispatch<IFwThing>, public IFwOther {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IFwThing, IDispatch>, fw::Iface<IFwOther>>;
    ~CThing() { ++g_destroyed; }

    STDMETHODIMP Subtract(long a, long b, long* result) override {
        *result = a - b;
        return S_OK;
    }
    STDMETHODIMP get_Name(BSTR* name) override { return fw::NarrowToBstrOut("thing", name); }
    STDMETHODIMP Value(long* value) override {
        *value = 42;
        return S_OK;
    }

    // Runs before the destructor, while the object can still answer calls. The hook is optional;
    // an empty function is skipped.
    void FinalRelease() {
        if (onFinalRelease) onFinalRelease(this);
    }
    std::function<void(CThing*)> onFinalRelease;
};

constexpr IID kUnknownIid = fw::Guid("{01234567-89AB-CDEF-0123-456789ABCDEF}");

TEST(Object, QueryInterfaceTableAndIdentity) {
    const LONG locksBefore = fw::ModuleLockCount();
    fw::ObjectPtr<CThing> obj;
    ASSERT_EQ(fw::MakeObject<CThing>(obj), S_OK);
    EXPECT_EQ(fw::ModuleLockCount(), locksBefore + 1);

    fw::ComPtr<IFwThing> thing;
    fw::ComPtr<IDispatch> disp;
    fw::ComPtr<IFwOther> other;
    ASSERT_EQ(obj.query(thing), S_OK);
    ASSERT_EQ(obj.query(disp), S_OK);
    ASSERT_EQ(obj.query(other), S_OK);
    EXPECT_EQ(static_cast<void*>(disp.get()), static_cast<void*>(thing.get())) << "IDispatch is the dual interface";
    EXPECT_TRUE(fw::SameObject(thing.get(), other.get()));

    // A non-null start value proves that a failed query writes null to the out pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(other->QueryInterface(kUnknownIid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(other->QueryInterface(IID_IFwThing, nullptr), E_POINTER);

    // These references go first so that obj holds the last one, and its reset alone accounts for
    // the destruction counted below.
    thing.reset();
    disp.reset();
    other.reset();
    g_destroyed = 0;
    obj.reset();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(fw::ModuleLockCount(), locksBefore);
}

TEST(Object, CallbacksDuringFinalReleaseAreSafe) {
    fw::ObjectPtr<CThing> obj;
    ASSERT_EQ(fw::MakeObject<CThing>(obj), S_OK);
    int calls = 0;
    obj->onFinalRelease = [&](CThing* self) {
        // A sink told of the end takes and drops a reference.
        fw::ComPtr<IFwOther> other;
        // IUnknown is inherited through both IFwThing and IFwOther, so the cast picks one of them
        // for the call.
        EXPECT_EQ(static_cast<IFwThing*>(self)->QueryInterface(IID_IFwOther, other.put_void()), S_OK);
        long v = 0;
        other->Value(&v);
        calls += v == 42;
    };
    g_destroyed = 0;
    // The hook takes the count up and back down while the object is ending. That must not start a
    // second ending: the hook runs once and the destructor runs once.
    obj.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(Object, LetGoInsideAWindowProcedureItGoesWhenTheOutermostReturns) {
    fw::ObjectPtr<CThing> obj;
    ASSERT_EQ(fw::MakeObject<CThing>(obj), S_OK);
    g_destroyed = 0;
    {
        const fw::MessageScope outer;
        {
            // A sink closing the form during an event fired from a key: the procedures below
            // the event still run on the object.
            const fw::MessageScope inner;
            // This drops the last reference, but the end of the inner scope is not enough to
            // destroy the object; it lives until the outer scope ends.
            obj.reset();
        }
        EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, 1);
}

// An outer object that aggregates CThing and counts its references.
struct Outer : IUnknown {
    LONG refs = 1;
    fw::ComPtr<IUnknown> inner;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        // IUnknown is answered above with the outer's own pointer, which keeps one identity for
        // the pair. Other interfaces are asked of the inner object.
        return inner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
};

TEST(Object, AggregatedInnerDelegatesToTheOuter) {
    Outer outer;
    void* sentinel = reinterpret_cast<void*>(1);
    // An aggregated object may only be created through IUnknown, because the outer needs the
    // inner's own unknown to control its life. A request for IFwThing is refused and the out
    // pointer cleared.
    EXPECT_EQ(fw::CreatorFor<CThing>(&outer, IID_IFwThing, &sentinel), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(sentinel, nullptr);

    ASSERT_EQ(fw::CreatorFor<CThing>(&outer, IID_IUnknown, outer.inner.put_void()), S_OK);
    EXPECT_EQ(outer.refs, 1) << "creating the inner holds no reference on the outer";

    fw::ComPtr<IFwThing> thing;
    ASSERT_EQ(outer.QueryInterface(IID_IFwThing, thing.put_void()), S_OK);
    EXPECT_EQ(outer.refs, 2) << "the inner's interface counts on the outer";
    long r = 0;
    thing->Subtract(5, 2, &r);
    EXPECT_EQ(r, 3);

    fw::ComPtr<IUnknown> identity;
    ASSERT_EQ(thing->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
    EXPECT_EQ(identity.get(), static_cast<IUnknown*>(&outer));
    fw::ComPtr<IFwOther> other;
    ASSERT_EQ(thing->QueryInterface(IID_IFwOther, other.put_void()), S_OK) << "outer sees the inner's interfaces";
    // One reference of the test's own, plus one each for thing, identity and other, makes four.
    EXPECT_EQ(outer.refs, 4);

    thing.reset();
    identity.reset();
    other.reset();
    EXPECT_EQ(outer.refs, 1);
    g_destroyed = 0;
    // The inner's own unknown does not pass its count to the outer, so this release destroys the
    // CThing while the outer lives on.
    outer.inner.reset();
    EXPECT_EQ(g_destroyed, 1);
}

constexpr CLSID kThingClsid = fw::Guid("{6B1C2D44-1A2B-4C3D-8E9F-0A1B2C3D4E5F}");
constexpr CLSID kUnbuiltClsid = fw::Guid("{6B1C2D45-1A2B-4C3D-8E9F-0A1B2C3D4E5F}");
constexpr CLSID kAutoOnlyClsid = fw::Guid("{6B1C2D46-1A2B-4C3D-8E9F-0A1B2C3D4E5F}");

TEST(ComModule, FactoriesAreCachedPerRowAndRefuseBadAggregation) {
    fw::ObjectMapEntry map[] = {
        {kThingClsid, 1, fw::NotAggregatable, fw::CreatorFor<CThing>},
        {kUnbuiltClsid, 2, fw::Aggregatable, nullptr},
    };
    fw::ObjectMapEntry autoEntries[] = {{kAutoOnlyClsid, 3, fw::Aggregatable, fw::CreatorFor<CThing>}};
    fw::ComModule module;
    // Both tables are searched: kAutoOnlyClsid appears only in the second and is still found.
    module.Init(GUID_NULL, map, autoEntries);
    const LONG locks = fw::ModuleLockCount();

    fw::ComPtr<IClassFactory> f1, f2;
    ASSERT_EQ(module.GetClassObject(kThingClsid, IID_IClassFactory, f1.put_void()), S_OK);
    ASSERT_EQ(module.GetClassObject(kThingClsid, IID_IClassFactory, f2.put_void()), S_OK);
    EXPECT_EQ(f1.get(), f2.get());

    struct Case {
        CLSID clsid;
        HRESULT expected;
    } cases[] = {{kUnbuiltClsid, CLASS_E_CLASSNOTAVAILABLE},
                 {kThingClsid, S_OK},
                 {kAutoOnlyClsid, S_OK},
                 {fw::Guid("{00000000-0000-0000-0000-0000000000AA}"), CLASS_E_CLASSNOTAVAILABLE}};
    for (const Case& c : cases) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(module.GetClassObject(c.clsid, IID_IClassFactory, &out), c.expected);
        // A successful call hands over a reference, which must be released or the lock counts at
        // the end would not match.
        if (c.expected == S_OK) static_cast<IUnknown*>(out)->Release();
        else EXPECT_EQ(out, nullptr);
    }

    Outer outer;
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(f1->CreateInstance(&outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    // A null out pointer is reported ahead of the refusal to aggregate.
    EXPECT_EQ(f1->CreateInstance(&outer, IID_IUnknown, nullptr), E_POINTER);

    fw::ComPtr<IClassFactory> aggregating;
    ASSERT_EQ(module.GetClassObject(kAutoOnlyClsid, IID_IClassFactory, aggregating.put_void()), S_OK);
    out = reinterpret_cast<void*>(1);
    // Even a row that allows aggregation insists on IUnknown when an outer is given.
    EXPECT_EQ(aggregating->CreateInstance(&outer, IID_IFwThing, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(aggregating->CreateInstance(&outer, IID_IUnknown, outer.inner.put_void()), S_OK);
    outer.inner.reset();

    fw::ComPtr<IFwThing> thing;
    ASSERT_EQ(f1->CreateInstance(nullptr, IID_IFwThing, thing.put_void()), S_OK);
    // The live object and the held factories keep the module loaded.
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
    thing.reset();
    f1->LockServer(TRUE);
    // f1 and f2 are the same factory and count once, aggregating counts once, and LockServer adds
    // the third. The created object is already gone and adds nothing.
    EXPECT_EQ(fw::ModuleLockCount(), locks + 3) << "two held factories plus the server lock";
    f1->LockServer(FALSE);
    f1.reset();
    f2.reset();
    aggregating.reset();
    EXPECT_EQ(fw::ModuleLockCount(), locks) << "the row's own cache holds no lock";
    module.Term();
}

TEST(Dispatch, InvokeGoesThroughTheModulesTypeLibrary) {
    fw::ObjectPtr<CThing> obj;
    ASSERT_EQ(fw::MakeObject<CThing>(obj), S_OK);
    fw::ComPtr<IDispatch> disp;
    ASSERT_EQ(obj.query(disp), S_OK);

    UINT count = 0;
    EXPECT_EQ(disp->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    fw::ComPtr<ITypeInfo> info;
    ASSERT_EQ(disp->GetTypeInfo(0, 0, info.put()), S_OK);
    fw::ComPtr<ITypeLib> lib;
    UINT index = 0;
    ASSERT_EQ(info->GetContainingTypeLib(lib.put(), &index), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_FwTestLib));
    // The attribute block belongs to the type library and has to be handed back to it.
    lib->ReleaseTLibAttr(attr);

    LPOLESTR name = const_cast<LPOLESTR>(L"Subtract");
    DISPID id = 0;
    ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);
    // Dispatch arguments are stored in reverse, so args[1] is a and args[0] is b: 10 - 3 gives 7,
    // while a mix-up would give -7.
    VARIANTARG args[2];
    args[0].vt = VT_I4;  // last argument first
    args[0].lVal = 3;
    args[1].vt = VT_I4;
    args[1].lVal = 10;
    DISPPARAMS params{args, nullptr, 2, 0};
    fw::Variant result;
    ASSERT_EQ(disp->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, result.receive(), nullptr, nullptr), S_OK);
    EXPECT_EQ(result.get().lVal, 7);

    DISPPARAMS none{};
    fw::Variant nameValue;
    // Id 2 is read as a property without arguments, and the narrow "thing" arrives as a wide BSTR.
    ASSERT_EQ(disp->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nameValue.receive(), nullptr, nullptr), S_OK);
    ASSERT_EQ(nameValue.type(), VT_BSTR);
    EXPECT_EQ(std::wstring(nameValue.get().bstrVal), L"thing");
}

}  // namespace
