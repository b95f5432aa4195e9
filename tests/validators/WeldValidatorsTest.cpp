// The gun, weld-location and location-operation validators against the simulated host.
#include "support/ValidatorKit.h"
#include "validators/IZQExcludedObjectTypeValidator.h"

namespace {

using zqtest::Make;

using zqtest::Verdict;
using zqtest::NameVerdict;
using zqtest::ObjectVerdict;

const Verdict kValid{S_OK, 1, {}};
Verdict Invalid(std::wstring text) { return {S_OK, 0, std::move(text)}; }

const std::wstring kNotHostObject = L"给定对象不是 MIRVEX 对象。";
const std::wstring kEmptyName = L"实体名称为空";
const std::wstring kWeldInvalid = L"焊接对象无效";
const std::wstring kLocOpMissing = L"缺少位置操作。";
std::wstring LocOpNotLocOp(const std::wstring& name) { return L"位置操作无效：" + name + L" 不是位置操作。"; }
std::wstring ObjectInvalid(const std::wstring& name) { return L"对象无效：" + name + L" "; }
const std::wstring kLocOpInvalid = L"位置操作无效。";
const std::wstring kGunMissing = L"缺少焊枪名称";
std::wstring GunInvalid(const std::wstring& name) { return L"焊枪无效：" + name + L"（对象未定义为焊枪）"; }
const std::wstring kGunInvalid = L"焊枪无效（对象未定义为焊枪）";

struct NameCase {
    const wchar_t* name;
    Verdict verdict;
};

auto* const kSentinelObject = reinterpret_cast<IMORBComparable*>(0x5a5a);

// ---- Gun -------------------------------------------------------------------------

class GunValidator : public zqtest::ValidatorTest {
protected:
    fw::ComPtr<IZQExcludedObjectTypeValidator> guns = Make<IZQExcludedObjectTypeValidator>(CLSID_ZQGunValidator);
};

TEST_F(GunValidator, AcceptsDevicesWithToolFramesByName) {
    const NameCase cases[] = {
        {L"WeldGun_A", kValid},
        {L"WeldGun_B", kValid},
        {L"R1", Invalid(GunInvalid(L"R1"))},
        {L"NoSuchGun", Invalid(ObjectInvalid(L"NoSuchGun"))},
        {L"%s%n", Invalid(ObjectInvalid(L"%s%n"))},
        {L"", Invalid(kGunMissing)},
    };
    for (const auto& c : cases) EXPECT_EQ(NameVerdict(guns.get(), c.name), c.verdict) << fw::ToNarrow(c.name);

    hostsimSetFailure("apitDeviceIsDeviceWithTCPF");
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_A"), Invalid(GunInvalid(L"WeldGun_A")));
}

TEST_F(GunValidator, JudgesObjectsAndRefusesNullWithoutTouchingIt) {
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("gun_1").get()), kValid);
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("robot_1").get()), Invalid(kGunInvalid));
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::TaskRef("gun_1").get()), Invalid(kGunInvalid));
    EXPECT_EQ(ObjectVerdict(guns.get(), nullptr), Invalid(kGunInvalid));
}

TEST_F(GunValidator, ExcludedGunsAreRefusedUntilRemoved) {
    ASSERT_EQ(guns->AddExcludedObject(zqtest::Ref("gun_2").get()), S_OK);
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_B"), Invalid(GunInvalid(L"WeldGun_B")));
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("gun_2").get()), Invalid(kGunInvalid));
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_A"), kValid);
    fw::ComPtr<IMORBComparable> object;
    ASSERT_EQ(guns->CreateValidObject(fw::Bstr(L"WeldGun_B").get(), object.put()), S_OK);
    EXPECT_FALSE(object);

    // Null and comparables that are no host reference change nothing.
    EXPECT_EQ(guns->AddExcludedObject(nullptr), S_OK);
    EXPECT_EQ(guns->RemoveExcludedObject(nullptr), S_OK);
    EXPECT_EQ(guns->RemoveExcludedObject(zqtest::TaskRef("gun_2").get()), S_OK);
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_B"), Invalid(GunInvalid(L"WeldGun_B")));

    // Another reference of the same object removes it.
    ASSERT_EQ(guns->RemoveExcludedObject(zqtest::Ref("gun_2").get()), S_OK);
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_B"), kValid);
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("gun_2").get()), kValid);
}

TEST_F(GunValidator, CreatesGunsAndHandsOutNothingForOtherObjects) {
    fw::ComPtr<IMORBComparable> object;
    ASSERT_EQ(guns->CreateValidObject(fw::Bstr(L"WeldGun_A").get(), object.put()), S_OK);
    EXPECT_EQ(zqtest::IdOf(object.get()), "gun_1");
    object.reset();

    // An object that is no gun: S_OK with null, and its reference is not leaked.
    ASSERT_EQ(zqtest::HostCanUnloadNow(), S_OK);
    IMORBComparable* none = kSentinelObject;
    EXPECT_EQ(guns->CreateValidObject(fw::Bstr(L"R1").get(), &none), S_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(zqtest::HostCanUnloadNow(), S_OK);

    IMORBComparable* untouched = kSentinelObject;
    EXPECT_EQ(guns->CreateValidObject(fw::Bstr(L"NoSuchGun").get(), &untouched), E_FAIL);
    hostsimSetFailure("ApiId2ITApiObj");
    EXPECT_EQ(guns->CreateValidObject(fw::Bstr(L"WeldGun_A").get(), &untouched), E_FAIL);
    EXPECT_EQ(untouched, kSentinelObject);
}

TEST_F(GunValidator, NamesGunsOnly) {
    using zqtest::Named;
    using zqtest::OutText;
    EXPECT_EQ(zqtest::CreateName(guns.get(), zqtest::Ref("gun_1").get()), (Named{S_OK, L"WeldGun_A"}));
    EXPECT_EQ(zqtest::CreateName(guns.get(), zqtest::Ref("robot_1").get()), (Named{S_OK, OutText::Null()}));
    EXPECT_EQ(zqtest::CreateName(guns.get(), nullptr), (Named{E_FAIL, {}}));
    EXPECT_EQ(zqtest::CreateName(guns.get(), zqtest::TaskRef("gun_1").get()), (Named{E_FAIL, {}}));
    hostsimSetFailure("apitObjGetDisplayName");
    EXPECT_EQ(zqtest::CreateName(guns.get(), zqtest::Ref("gun_1").get()), (Named{S_OK, OutText::Null()}));
}

// ---- Weld location operations ---------------------------------------------------------

class WeldValidator : public zqtest::ValidatorTest {
protected:
    fw::ComPtr<IZQWeldLocationTaskValidator> weld = Make<IZQWeldLocationTaskValidator>(CLSID_ZQWeldLocationTaskValidator);
    fw::ComPtr<IZQTypeValidator> validator = weld.try_query<IZQTypeValidator>();
};

TEST_F(WeldValidator, AcceptsWeldAndViaLocationsByName) {
    const NameCase cases[] = {
        {L"WP_001", kValid},                  // projected weld location
        {L"WP_002", kValid},                  // not projected
        {L"Via_01", kValid},
        {L"Home", Invalid(kWeldInvalid)},      // a location operation of another kind
        {L"R1", Invalid(kWeldInvalid)},
        {L"%s%n", Invalid(kWeldInvalid)},
        {L"", Invalid(kEmptyName)},
    };
    for (const auto& c : cases) EXPECT_EQ(NameVerdict(validator.get(), c.name), c.verdict) << fw::ToNarrow(c.name);

    hostsimSetFailure("apiObjGetType");
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), Invalid(kWeldInvalid));
}

TEST_F(WeldValidator, FiltersTakeEffectForGood) {
    ASSERT_EQ(weld->FilterUnprojectWeldLocationTask(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_002"), Invalid(kWeldInvalid));
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), kValid);
    EXPECT_EQ(NameVerdict(validator.get(), L"Via_01"), kValid);
    hostsimSetFailure("apiTbmWeldLocationOperationIsProjected");
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), Invalid(kWeldInvalid));
    hostsimClearFailures();

    ASSERT_EQ(weld->FilterOutViaLocations(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"Via_01"), Invalid(kWeldInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("via_1").get()), Invalid(kWeldInvalid));
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), kValid);
}

TEST_F(WeldValidator, JudgesObjects) {
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("wp_2").get()), kValid);
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("home").get()), Invalid(kWeldInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::TaskRef("wp_1").get()), Invalid(kNotHostObject));
    EXPECT_EQ(ObjectVerdict(validator.get(), nullptr), Invalid(kNotHostObject));
    hostsimSetFailure("ITApiObj2ApiId");
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("wp_2").get()), Invalid(kNotHostObject));
}

TEST_F(WeldValidator, CreatesAndNamesWithoutTheKindTest) {
    fw::ComPtr<IMORBComparable> object;
    ASSERT_EQ(validator->CreateValidObject(fw::Bstr(L"Home").get(), object.put()), S_OK);
    EXPECT_EQ(zqtest::IdOf(object.get()), "home");
    IMORBComparable* untouched = kSentinelObject;
    EXPECT_EQ(validator->CreateValidObject(fw::Bstr(L"NoSuchObject").get(), &untouched), E_FAIL);
    EXPECT_EQ(untouched, kSentinelObject);

    fw::Bstr name;
    ASSERT_EQ(validator->CreateValidName(zqtest::Ref("robot_1").get(), name.receive()), S_OK);
    EXPECT_EQ(name.view(), L"R1");
    BSTR none = reinterpret_cast<BSTR>(0x5a5a);
    EXPECT_EQ(validator->CreateValidName(nullptr, &none), E_FAIL);
    EXPECT_EQ(validator->CreateValidName(zqtest::TaskRef("wp_1").get(), &none), E_FAIL);
    hostsimSetFailure("apiObjGetDisplayName");
    EXPECT_EQ(validator->CreateValidName(zqtest::Ref("wp_1").get(), &none), E_FAIL);
    EXPECT_EQ(none, reinterpret_cast<BSTR>(0x5a5a));
}

// ---- Location operations ---------------------------------------------------------------

// A cell holding location operations, other objects of the same display names, and an
// object whose private name differs from its display name.
constexpr const char* kLocationScene = R"({
  "types": [{"code": 1, "name": "Object"}, {"code": 401, "name": "Cell", "parent": "Object"},
            {"code": 302, "name": "Part", "parent": "Object"}, {"code": 9, "name": "Location", "parent": "Object"},
            {"code": 60, "name": "Operation", "parent": "Object"},
            {"code": 100, "name": "LocationOperation", "parent": "Operation"},
            {"code": 70, "name": "ViaLocationOperation", "parent": "LocationOperation"},
            {"code": 71, "name": "WeldLocationOperation", "parent": "LocationOperation"}],
  "currentCell": "cell",
  "objects": [
    {"id": "cell", "type": "Cell", "name": "Cell"},
    {"id": "home", "type": "LocationOperation", "name": "Home", "parent": "cell"},
    {"id": "dup_part", "type": "Part", "name": "Dup", "parent": "cell"},
    {"id": "dup_loc", "type": "LocationOperation", "name": "Dup", "parent": "cell"},
    {"id": "bracket", "type": "Part", "name": "Bracket", "parent": "cell"},
    {"id": "weld", "type": "WeldLocationOperation", "name": "WP", "parent": "cell"},
    {"id": "loc9", "type": "Location", "name": "Loc9", "parent": "cell"},
    {"id": "shown", "type": "LocationOperation", "name": "Shown", "privateName": "private_only", "parent": "cell"},
    {"id": "outside", "type": "LocationOperation", "name": "Outside"}
  ]
})";

class LocationOperationValidator : public zqtest::ValidatorTest {
protected:
    void SetUp() override {
        ValidatorTest::SetUp();
        LoadSceneText(kLocationScene);
    }
    fw::ComPtr<IZQTypeValidator> validator = Make(CLSID_ZQLocationOperationValidator);
};

TEST_F(LocationOperationValidator, AcceptsANameWhenAnyObjectOfItInTheCellIsALocationOperation) {
    const NameCase cases[] = {
        {L"Home", kValid},
        {L"Dup", kValid},  // a part first, then a location operation
        {L"Bracket", Invalid(LocOpNotLocOp(L"Bracket"))},
        {L"WP", Invalid(LocOpNotLocOp(L"WP"))},  // the type filter is exact
        {L"Loc9", Invalid(LocOpNotLocOp(L"Loc9"))},
        {L"Outside", Invalid(ObjectInvalid(L"Outside"))},  // not in the current cell
        {L"private_only", Invalid(ObjectInvalid(L"private_only"))},
        {L"Shown", Invalid(ObjectInvalid(L"Shown"))},  // the private name must resolve
        {L"NoSuchObject", Invalid(ObjectInvalid(L"NoSuchObject"))},
        {L"%s%n", Invalid(ObjectInvalid(L"%s%n"))},
        {L"", Invalid(kLocOpMissing)},
    };
    for (const auto& c : cases) EXPECT_EQ(NameVerdict(validator.get(), c.name), c.verdict) << fw::ToNarrow(c.name);
}

TEST_F(LocationOperationValidator, HostFailuresRefuse) {
    hostsimSetFailure("apiWmGlobalGetCurrentCell");
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), Invalid(ObjectInvalid(L"Home")));
    EXPECT_EQ(hostsimCallCount("apiWmGetObjectsByDisplayName"), 0);
    hostsimClearFailures();
    // An unreadable type is no location operation.
    hostsimSetFailure("apiObjGetType");
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), Invalid(LocOpNotLocOp(L"Home")));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("home").get()), Invalid(kLocOpInvalid));
}

TEST_F(LocationOperationValidator, JudgesCreatesAndNamesLocationOperationsOnly) {
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("outside").get()), kValid);
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("weld").get()), Invalid(kLocOpInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::TaskRef("home").get()), Invalid(kLocOpInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), nullptr), Invalid(kLocOpInvalid));

    fw::ComPtr<IMORBComparable> object;
    ASSERT_EQ(validator->CreateValidObject(fw::Bstr(L"Home").get(), object.put()), S_OK);
    EXPECT_EQ(zqtest::IdOf(object.get()), "home");
    object.reset();
    // A refused object: E_FAIL, the out pointer as it was, and no reference left behind.
    ASSERT_EQ(zqtest::HostCanUnloadNow(), S_OK);
    IMORBComparable* untouched = kSentinelObject;
    EXPECT_EQ(validator->CreateValidObject(fw::Bstr(L"Bracket").get(), &untouched), E_FAIL);
    EXPECT_EQ(zqtest::HostCanUnloadNow(), S_OK);
    EXPECT_EQ(validator->CreateValidObject(fw::Bstr(L"NoSuchObject").get(), &untouched), E_FAIL);
    EXPECT_EQ(untouched, kSentinelObject);

    fw::Bstr name;
    ASSERT_EQ(validator->CreateValidName(zqtest::Ref("shown").get(), name.receive()), S_OK);
    EXPECT_EQ(name.view(), L"Shown");
    BSTR none = reinterpret_cast<BSTR>(0x5a5a);
    EXPECT_EQ(validator->CreateValidName(zqtest::Ref("bracket").get(), &none), E_FAIL);
    EXPECT_EQ(validator->CreateValidName(nullptr, &none), E_FAIL);
    hostsimSetFailure("apiWmObjGetDisplayName");
    EXPECT_EQ(validator->CreateValidName(zqtest::Ref("home").get(), &none), E_FAIL);
    EXPECT_EQ(none, reinterpret_cast<BSTR>(0x5a5a));
}

TEST_F(LocationOperationValidator, AnswersTheWeldInterfaceButNotItsDefaultOne) {
    fw::ComPtr<IUnknown> unknown;
    EXPECT_EQ(validator->QueryInterface(IID_IZQLocationOperationValidator, unknown.put_void()), E_NOINTERFACE);
    EXPECT_FALSE(unknown);
    auto filters = validator.try_query<IZQWeldLocationTaskValidator>();
    ASSERT_TRUE(filters);
    EXPECT_EQ(filters->FilterOutViaLocations(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), kValid);
    EXPECT_EQ(filters->FilterUnprojectWeldLocationTask(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), kValid);
    EXPECT_EQ(NameVerdict(validator.get(), L"Loc9"), Invalid(LocOpNotLocOp(L"Loc9")));
}

}  // namespace
