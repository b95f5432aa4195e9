// What every validator keeps to, over one table of the classes: creation by script id and
// class id, the interfaces answered, aggregation exactly where the object map allows it,
// and pointer checks that write nothing.
#include "support/DispatchCall.h"
#include "support/ValidatorKit.h"

namespace {

using zqtest::ComPtr;
using zqtest::Make;
using zqtest::ValidatorTest;

// A row's flags choose what the three table-driven tests below expect, so adding a class here puts
// it through creation, pointer checks and aggregation at once. A flag that no longer matches its
// class makes a test fail instead of skipping the check.
struct ClassRow {
    const char* name;
    CLSID clsid;
    std::vector<const wchar_t*> progIds;  // version-independent, then versioned
    bool aggregatable;
    bool dispatch;         // answers IDispatch
    bool judgesObjects;    // false: ValidateObject and the create methods answer E_NOTIMPL
    bool zeroesFlagFirst;  // ValidateName sets the flag to 0 even when errorText is null
};

// The four booleans are positional: aggregatable, dispatch, judgesObjects, zeroesFlagFirst. Two
// swapped values still compile and only show up as wrong expectations. ZQNewMirvexObjValidator,
// for example, is false in all four, so its object methods are expected to answer E_NOTIMPL.
const ClassRow kClasses[] = {
    {"ZQMirvexValidator",
     CLSID_ZQMirvexValidator,
     {L"ZQControls.ZQMirvexValidator", L"ZQControls.ZQMirvexValidator.1"},
     false,
     false,
     true,
     false},
    {"ZQNewMirvexObjValidator",
     CLSID_ZQNewMirvexObjValidator,
     {L"ZQControls.ZQNewMirvexObjValidator", L"ZQControls.ZQNewMirvexObjValidator.1"},
     false,
     false,
     false,
     false},
    {"ZQAlwaysValidator",
     CLSID_ZQAlwaysValidator,
     {L"ZQControls.ZQAlwaysValidator", L"ZQControls.ZQAlwaysValidator.1"},
     true,
     true,
     true,
     true},
    {"ZQWeldLocationTaskValidator",
     CLSID_ZQWeldLocationTaskValidator,
     {L"ZQControls.ZQWeldLocationTaskValidator", L"ZQControls.ZQWeldLocationTaskValidator.1"},
     false,
     true,
     true,
     false},
    {"ZQLocationOperationValidator",
     CLSID_ZQLocationOperationValidator,
     {L"ZQControls.ZQLocationOperationValidator", L"ZQControls.ZQLocationOperationValidator.1"},
     false,
     true,
     true,
     false},
    {"ZQGunValidator",
     CLSID_ZQGunValidator,
     {L"ZQControls.ZQGunValidator", L"ZQControls.ZQGunValidator.1"},
     false,
     false,
     true,
     false},
    {"ZQObjectTypeValidator",
     CLSID_ZQObjectTypeValidator,
     {L"ZQControls.ZQObjectTypeValidator", L"ZQControls.ZQObjectTypeValidator.1"},
     true,
     true,
     true,
     false},
    {"ZQUnloadedObjectTypeValidator",
     CLSID_ZQUnloadedObjectTypeValidator,
     {L"ZQControls.ZQUnloadedObjectTypeValidato", L"ZQControls.ZQUnloadedObjectTypeValida.1"},
     true,
     true,
     true,
     false},
    {"ZQQivObjectTypeValidator",
     CLSID_ZQQivObjectTypeValidator,
     {L"ZQControls.ZQQivObjectTypeValidator", L"ZQControls.ZQQivObjectTypeValidator.1"},
     true,
     true,
     true,
     false},
    {"ZQConnectedObjectTypeValidator",
     CLSID_ZQConnectedObjectTypeValidator,
     {L"ZQControls.ZQConnectedObjectTypeValidator", L"ZQControls.ZQConnectedObjectTypeValidator.1"},
     true,
     true,
     true,
     false},
    {"CoZQOperationRelationValidator",
     CLSID_CoZQOperationRelationValidator,
     {L"ZQControls.CoZQOperationRelationValidator", L"ZQControls.CoZQOperationRelationValidator.1"},
     true,
     false,
     true,
     false},
    {"ZQNewOpTarValidator",
     CLSID_ZQNewOpTarValidator,
     {L"ZQControls.ZQNewOpTarValidator", L"ZQControls.ZQNewOpTarValidator.1"},
     false,
     false,
     true,
     false},
    {"ZQSimulatedObjectForNewOperationValidator",
     CLSID_ZQSimulatedObjectForNewOperationValidator,
     {L"ZQControls.ZQSimulatedObjectForNewOperationValidator",
      L"ZQControls.ZQSimulatedObjectForNewOperationValidator.1"},
     false,
     false,
     true,
     false},
};

TEST_F(ValidatorTest, CreatableByScriptIdAndClassId) {
    for (const auto& row : kClasses) {
        SCOPED_TRACE(row.name);
        for (const wchar_t* progId : row.progIds) {
            CLSID clsid{};
            // A ProgID that does not resolve gives no class id worth comparing, so this stops the
            // test instead of going on to the comparison.
            ASSERT_EQ(::CLSIDFromProgID(progId, &clsid), S_OK) << fw::ToNarrow(progId);
            EXPECT_EQ(clsid, row.clsid) << fw::ToNarrow(progId);
        }
        auto v = Make(row.clsid);
        ASSERT_TRUE(v);
        // Presence and absence are both checked: a class that starts answering IDispatch fails
        // here until its row says so.
        EXPECT_EQ(static_cast<bool>(v.try_query<IDispatch>()), row.dispatch);
    }
    CLSID clsid{};
    // The full name has 40 characters, one more than the registered ProgID. The versioned form
    // spends two of its 39 on ".1" and so drops three letters of the class name. Registering the
    // full name as well would break this check.
    EXPECT_NE(::CLSIDFromProgID(L"ZQControls.ZQUnloadedObjectTypeValidator", &clsid), S_OK)
        << "the unloaded validator's ProgIDs are cut to 39 characters";
}

TEST_F(ValidatorTest, NullOutPointersAnswerEPointerAndWriteNothing) {
    // A gun and a robot, because some classes accept one and refuse the other: the gun validator
    // takes WeldGun_A but not R1. The pointer checks must give the same answer whatever the
    // verdict would have been.
    const struct {
        const wchar_t* name;
        const char* object;
    } inputs[] = {{L"WeldGun_A", "gun_1"}, {L"R1", "robot_1"}};
    for (const auto& row : kClasses) {
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(row.name) + " " + input.object);
            auto validator = Make(row.clsid);
            ASSERT_TRUE(validator);
            auto reference = zqtest::Ref(input.object);
            fw::Bstr name(input.name);
            fw::Bstr callers(L"caller's text");
            // text only borrows the string that callers owns. Comparing the two pointers later
            // shows whether a validator replaced it, and text itself must not be freed here.
            BSTR text = callers.get();
            long valid = zqtest::kUntouchedFlag;

            EXPECT_EQ(validator->ValidateName(name.get(), nullptr, &text), E_POINTER);
            EXPECT_EQ(text, callers.get());
            EXPECT_EQ(validator->ValidateName(name.get(), &valid, nullptr), E_POINTER);
            // The one write that is tolerated. With a null errorText, a row with zeroesFlagFirst
            // has already set the flag to 0 when it refuses; the other rows must still show the
            // marker value.
            EXPECT_EQ(valid, row.zeroesFlagFirst ? 0 : zqtest::kUntouchedFlag);

            // A class that judges no objects answers E_NOTIMPL even when a pointer is null, so
            // that answer takes precedence over E_POINTER. In both cases the caller's variables
            // stay as they were.
            const HRESULT refused = row.judgesObjects ? E_POINTER : E_NOTIMPL;
            // The ValidateName call above may have zeroed the flag, so the marker is put back;
            // otherwise the check after ValidateObject would fail for the always validator.
            valid = zqtest::kUntouchedFlag;
            EXPECT_EQ(validator->ValidateObject(reference.get(), nullptr, &text), refused);
            EXPECT_EQ(text, callers.get());
            EXPECT_EQ(validator->ValidateObject(reference.get(), &valid, nullptr), refused);
            EXPECT_EQ(valid, zqtest::kUntouchedFlag);
            EXPECT_EQ(validator->CreateValidObject(name.get(), nullptr), refused);
            EXPECT_EQ(validator->CreateValidName(reference.get(), nullptr), refused);
        }
    }
}

// An outer object holding its inner validator's non-delegating unknown and counting the
// references the inner object passes on to it.
class Outer : public IUnknown {
public:
    // IUnknown is answered by the outer object itself, which makes it the identity of the whole
    // aggregate. Other interfaces are asked of the inner object's non-delegating unknown; asking a
    // delegating one would come straight back here and recurse without end.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    // A bare counter: reaching zero deletes nothing, because the test keeps the outer object on
    // its stack.
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // References taken through this pointer count on the inner object alone, so holding it leaves
    // refs unchanged.
    ComPtr<IUnknown> inner;
    // Starts at 1 for the test's own reference, which is the value the count must return to at the
    // end.
    ULONG refs = 1;
};

TEST_F(ValidatorTest, AggregationFollowsTheObjectMap) {
    for (const auto& row : kClasses) {
        SCOPED_TRACE(row.name);
        Outer outer;
        // A non-null marker that is never dereferenced. It shows that a refused creation really
        // sets the pointer to null.
        IUnknown* raw = reinterpret_cast<IUnknown*>(0x1);
        // COM accepts only IID_IUnknown when an outer object is passed, since this is the one
        // moment at which the non-delegating unknown is handed out.
        const HRESULT hr =
            ::CoCreateInstance(row.clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&raw));
        if (!row.aggregatable) {
            EXPECT_EQ(hr, CLASS_E_NOAGGREGATION);
            EXPECT_EQ(raw, nullptr);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        // attach takes over the reference that creation returned without adding another, so the
        // reset at the end of the loop gives it back.
        outer.inner = ComPtr<IUnknown>::attach(raw);
        {
            // The inner object's interfaces count on the outer object and name it as identity.
            ComPtr<IZQTypeValidator> fromInner;
            ASSERT_EQ(outer.inner->QueryInterface(IID_IZQTypeValidator, fromInner.put_void()), S_OK);
            // The interface was requested from the inner object, yet its reference lands on the
            // outer one: refs goes from 1 to 2.
            EXPECT_EQ(outer.refs, 2u);
            ComPtr<IUnknown> identity;
            ASSERT_EQ(fromInner->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
            EXPECT_EQ(identity.get(), static_cast<IUnknown*>(&outer));
            // Through the outer, the aggregated validator judges as a standalone one.
            ComPtr<IZQTypeValidator> v;
            ASSERT_EQ(outer.QueryInterface(IID_IZQTypeValidator, v.put_void()), S_OK);
            // R1 has to be valid for each aggregatable row with its default settings. A new
            // aggregatable class that refuses robots would need a different name here.
            EXPECT_EQ(zqtest::NameVerdict(v.get(), L"R1"), (zqtest::Verdict{S_OK, 1, {}}));
            EXPECT_EQ(zqtest::ObjectVerdict(v.get(), nullptr).valid, 0);
        }
        // The block above must close first: its three interface pointers belong to the inner
        // object, and their release brings refs back from 4 to 1. Only then may the inner object
        // be let go.
        outer.inner.reset();
        EXPECT_EQ(outer.refs, 1u);
    }
}

TEST_F(ValidatorTest, ConfiguredThroughTypeLibrary) {
    using zqtest::Args;
    using zqtest::InvokeByName;
    using zqtest::Verdict;
    auto always = Make(CLSID_ZQAlwaysValidator);
    // The refusal before the call proves that the later acceptance comes from the setting made by
    // name.
    EXPECT_EQ(zqtest::NameVerdict(always.get(), L"anything").valid, 0);
    ASSERT_EQ(InvokeByName(always.get(), L"SetAdditionalText", Args(fw::Bstr(L"*"))), S_OK);
    EXPECT_EQ(zqtest::NameVerdict(always.get(), L"anything"), (Verdict{S_OK, 1, {}}));

    auto weld = Make(CLSID_ZQWeldLocationTaskValidator);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"WP_002").valid, 1);
    ASSERT_EQ(InvokeByName(weld.get(), L"FilterUnprojectWeldLocationTask"), S_OK);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"WP_002").valid, 0);
    // Checked between the two calls to show that the filters are independent: the first one
    // refuses WP_002 but leaves Via_01 valid until the second is set.
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"Via_01").valid, 1);
    ASSERT_EQ(InvokeByName(weld.get(), L"FilterOutViaLocations"), S_OK);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"Via_01").valid, 0);

    auto locop = Make(CLSID_ZQLocationOperationValidator);
    EXPECT_EQ(InvokeByName(locop.get(), L"FilterOutViaLocations"), S_OK);
    // The gun validator does not answer IDispatch, so the call fails on the missing interface
    // before the method name matters.
    EXPECT_EQ(InvokeByName(Make(CLSID_ZQGunValidator).get(), L"FilterOutViaLocations"), E_NOINTERFACE);
}

}  // namespace
