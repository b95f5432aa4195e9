// What every validator of this set keeps to: pointer checks that write nothing, creation
// by class id and script id, aggregation exactly where the object map allows it.
#include "support/ValidatorKit.h"
#include "framework/Hresult.h"
#include "framework/Variant.h"

namespace {

using zqtest::Make;

using zqtest::ValidatorTest;

struct ClassCase {
    const wchar_t* progId;
    CLSID clsid;
    bool aggregatable;
    bool judgesObjects;     // false: ValidateObject and the create methods answer E_NOTIMPL
    bool zeroesFlagFirst;   // the flag is set to 0 even when errorText is null
};

const ClassCase kClasses[] = {
    {L"ZQControls.ZQMirvexValidator", CLSID_ZQMirvexValidator, false, true, false},
    {L"ZQControls.ZQNewMirvexObjValidator", CLSID_ZQNewMirvexObjValidator, false, false, false},
    {L"ZQControls.ZQAlwaysValidator", CLSID_ZQAlwaysValidator, true, true, true},
    {L"ZQControls.ZQWeldLocationTaskValidator", CLSID_ZQWeldLocationTaskValidator, false, true, false},
    {L"ZQControls.ZQLocationOperationValidator", CLSID_ZQLocationOperationValidator, false, true, false},
    {L"ZQControls.ZQGunValidator", CLSID_ZQGunValidator, false, true, false},
};

TEST_F(ValidatorTest, NullOutPointersAnswerEPointerAndWriteNothing) {
    auto reference = zqtest::Ref("gun_1");
    fw::Bstr name(L"WeldGun_A");
    for (const auto& c : kClasses) {
        SCOPED_TRACE(fw::ToNarrow(c.progId));
        auto validator = Make(c.clsid);
        ASSERT_TRUE(validator);
        fw::Bstr callers(L"caller's text");
        BSTR text = callers.get();
        long valid = 7;

        EXPECT_EQ(validator->ValidateName(name.get(), nullptr, &text), E_POINTER);
        EXPECT_EQ(text, callers.get());
        EXPECT_EQ(validator->ValidateName(name.get(), &valid, nullptr), E_POINTER);
        EXPECT_EQ(valid, c.zeroesFlagFirst ? 0 : 7);

        const HRESULT refused = c.judgesObjects ? E_POINTER : E_NOTIMPL;
        valid = 7;
        EXPECT_EQ(validator->ValidateObject(reference.get(), nullptr, &text), refused);
        EXPECT_EQ(text, callers.get());
        EXPECT_EQ(validator->ValidateObject(reference.get(), &valid, nullptr), refused);
        EXPECT_EQ(valid, 7);
        EXPECT_EQ(validator->CreateValidObject(name.get(), nullptr), refused);
        EXPECT_EQ(validator->CreateValidName(reference.get(), nullptr), refused);
    }
}

TEST_F(ValidatorTest, CreatableByScriptId) {
    for (const auto& c : kClasses) {
        CLSID clsid{};
        ASSERT_EQ(::CLSIDFromProgID(c.progId, &clsid), S_OK) << fw::ToNarrow(c.progId);
        EXPECT_EQ(clsid, c.clsid);
        EXPECT_TRUE(Make(clsid));
    }
}

// An outer object that only counts the references its inner object passes on to it.
class CountingOuter : public IUnknown {
public:
    ULONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
};

TEST_F(ValidatorTest, AggregationFollowsTheObjectMap) {
    for (const auto& c : kClasses) {
        SCOPED_TRACE(fw::ToNarrow(c.progId));
        CountingOuter outer;
        fw::ComPtr<IUnknown> inner;
        const HRESULT hr = ::CoCreateInstance(c.clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, inner.put_void());
        if (!c.aggregatable) {
            EXPECT_EQ(hr, CLASS_E_NOAGGREGATION);
            EXPECT_FALSE(inner);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        {
            // The inner object's interfaces count on the outer object and name it as identity.
            fw::ComPtr<IZQTypeValidator> validator;
            ASSERT_EQ(inner->QueryInterface(IID_IZQTypeValidator, validator.put_void()), S_OK);
            EXPECT_EQ(outer.refs, 2u);
            fw::ComPtr<IUnknown> identity;
            ASSERT_EQ(validator->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
            EXPECT_EQ(identity.get(), static_cast<IUnknown*>(&outer));
            EXPECT_EQ(zqtest::NameVerdict(validator.get(), L"R1"), (zqtest::Verdict{S_OK, 1, {}}));
        }
        EXPECT_EQ(outer.refs, 1u);
    }
}

// A script's road: IDispatch by name through the type library; the verdicts show what it was told.
HRESULT CallByName(IUnknown* object, const wchar_t* method, const wchar_t* text = nullptr) {
    auto dispatch = fw::ComPtr<IUnknown>(object).try_query<IDispatch>();
    if (!dispatch) return E_NOINTERFACE;
    DISPID id = 0;
    auto name = const_cast<LPOLESTR>(method);
    FW_RETURN_IF_FAILED(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    fw::Variant arg = text ? fw::Variant(fw::Bstr(text)) : fw::Variant();
    DISPPARAMS params{const_cast<VARIANT*>(&arg.get()), nullptr, text ? 1u : 0u, 0};
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

TEST_F(ValidatorTest, ConfiguredThroughTheTypeLibrary) {
    using zqtest::Verdict;
    auto always = Make(CLSID_ZQAlwaysValidator);
    EXPECT_EQ(zqtest::NameVerdict(always.get(), L"anything").valid, 0);
    ASSERT_EQ(CallByName(always.get(), L"SetAdditionalText", L"*"), S_OK);
    EXPECT_EQ(zqtest::NameVerdict(always.get(), L"anything"), (Verdict{S_OK, 1, {}}));

    auto weld = Make(CLSID_ZQWeldLocationTaskValidator);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"WP_002").valid, 1);
    ASSERT_EQ(CallByName(weld.get(), L"FilterUnprojectWeldLocationTask"), S_OK);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"WP_002").valid, 0);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"Via_01").valid, 1);
    ASSERT_EQ(CallByName(weld.get(), L"FilterOutViaLocations"), S_OK);
    EXPECT_EQ(zqtest::NameVerdict(weld.get(), L"Via_01").valid, 0);

    auto locop = Make(CLSID_ZQLocationOperationValidator);
    EXPECT_EQ(CallByName(locop.get(), L"FilterOutViaLocations"), S_OK);
    EXPECT_EQ(CallByName(Make(CLSID_ZQGunValidator).get(), L"FilterOutViaLocations"), E_NOINTERFACE);
}

}  // namespace
