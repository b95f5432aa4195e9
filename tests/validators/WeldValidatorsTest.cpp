// The gun, weld-location and location-operation validators against the simulated host.
#include "support/ValidatorKit.h"
#include "validators/IZQExcludedObjectTypeValidator.h"

namespace {

using namespace zqtest;

// Fixes the exact verdict, text included, that each of three validators gives for names and for
// objects. Every fixture creates its validator as a member, and the tests then run a table of
// names through it or compare single verdicts. An injected host failure stays in force over
// several calls, so a test that goes on to expect normal answers clears it first. The
// location-operation tests replace the default scene with their own.
const std::wstring kWeldInvalid = L"焊接对象无效";
const std::wstring kLocOpMissing = L"缺少位置操作。";
// Used when the name was found in the cell but no object carrying it is a location operation.
std::wstring LocOpNotLocOp(const std::wstring& name) { return L"位置操作无效：" + name + L" 不是位置操作。"; }
// Used when the name leads to no object at all. The trailing space is part of the expected text.
std::wstring ObjectInvalid(const std::wstring& name) { return L"对象无效：" + name + L" "; }
const std::wstring kLocOpInvalid = L"位置操作无效。";
const std::wstring kGunMissing = L"缺少焊枪名称";
// The refusal by name quotes the name; kGunInvalid below is its counterpart for objects, which
// carries none.
std::wstring GunInvalid(const std::wstring& name) { return L"焊枪无效：" + name + L"（对象未定义为焊枪）"; }
const std::wstring kGunInvalid = L"焊枪无效（对象未定义为焊枪）";

// ---- Gun -------------------------------------------------------------------------

class GunValidator : public zqtest::ValidatorTest {
protected:
    // Made while the fixture is constructed, after SetUpTestSuite has initialized COM and before
    // SetUp runs.
    fw::ComPtr<IZQExcludedObjectTypeValidator> guns = Make<IZQExcludedObjectTypeValidator>(CLSID_ZQGunValidator);
};

TEST_F(GunValidator, AcceptsDevicesWithToolFramesByName) {
    // R1 exists but is no gun, so it gets the gun text, while NoSuchGun gets the text for an
    // unknown object. The "%s%n" row shows that a typed name is inserted as plain characters and
    // not read as a format.
    const NameCase cases[] = {
        {L"WeldGun_A", kValid},
        {L"WeldGun_B", kValid},
        {L"R1", Invalid(GunInvalid(L"R1"))},
        {L"NoSuchGun", Invalid(ObjectInvalid(L"NoSuchGun"))},
        {L"%s%n", Invalid(ObjectInvalid(L"%s%n"))},
        {L"", Invalid(kGunMissing)},
    };
    zqtest::ExpectNameVerdicts(guns.get(), cases);

    // When the host cannot answer the tool-frame question the answer counts as no, so even a gun
    // accepted above is refused.
    hostsimSetFailure("apitDeviceIsDeviceWithTCPF");
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_A"), Invalid(GunInvalid(L"WeldGun_A")));
}

TEST_F(GunValidator, JudgesObjectsAndRefusesNullWithoutTouchingIt) {
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("gun_1").get()), kValid);
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("robot_1").get()), Invalid(kGunInvalid));
    // The same gun as in the first check, but wrapped as a task comparable: only a host reference
    // is accepted here.
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::TaskRef("gun_1").get()), Invalid(kGunInvalid));
    EXPECT_EQ(ObjectVerdict(guns.get(), nullptr), Invalid(kGunInvalid));
}

TEST_F(GunValidator, ExcludedGunsAreRefusedUntilRemoved) {
    ASSERT_EQ(guns->AddExcludedObject(zqtest::Ref("gun_2").get()), S_OK);
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_B"), Invalid(GunInvalid(L"WeldGun_B")));
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("gun_2").get()), Invalid(kGunInvalid));
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_A"), kValid);
    fw::ComPtr<IMORBComparable> object;
    // Success with a null object is the answer for a refused name, so callers must test the
    // pointer as well as the HRESULT.
    ASSERT_EQ(guns->CreateValidObject(fw::Bstr(L"WeldGun_B").get(), object.put()), S_OK);
    EXPECT_FALSE(object);

    // Null and comparables that are no host reference change nothing.
    EXPECT_EQ(guns->AddExcludedObject(nullptr), S_OK);
    EXPECT_EQ(guns->RemoveExcludedObject(nullptr), S_OK);
    EXPECT_EQ(guns->RemoveExcludedObject(zqtest::TaskRef("gun_2").get()), S_OK);
    // Still excluded: a task comparable of gun_2 does not lift the exclusion that its host
    // reference set.
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_B"), Invalid(GunInvalid(L"WeldGun_B")));

    // Another reference of the same object removes it.
    ASSERT_EQ(guns->RemoveExcludedObject(zqtest::Ref("gun_2").get()), S_OK);
    EXPECT_EQ(NameVerdict(guns.get(), L"WeldGun_B"), kValid);
    EXPECT_EQ(ObjectVerdict(guns.get(), zqtest::Ref("gun_2").get()), kValid);
}

// ---- Weld location operations ---------------------------------------------------------

class WeldValidator : public zqtest::ValidatorTest {
protected:
    // Must stay declared before validator, whose initializer queries this pointer; members are
    // initialized in declaration order.
    fw::ComPtr<IZQWeldLocationTaskValidator> weld =
        Make<IZQWeldLocationTaskValidator>(CLSID_ZQWeldLocationTaskValidator);
    fw::ComPtr<IZQTypeValidator> validator = weld.try_query<IZQTypeValidator>();
};

TEST_F(WeldValidator, AcceptsWeldAndViaLocationsByName) {
    // Unlike the gun validator, this one gives a single text without the name for both an unknown
    // name and an object of the wrong kind. Only the empty name has a text of its own.
    const NameCase cases[] = {
        {L"WP_001", kValid},  // projected weld location
        {L"WP_002", kValid},  // not projected
        {L"Via_01", kValid},
        {L"Home", Invalid(kWeldInvalid)},  // a location operation of another kind
        {L"R1", Invalid(kWeldInvalid)},
        {L"%s%n", Invalid(kWeldInvalid)},
        {L"", Invalid(kEmptyName)},
    };
    zqtest::ExpectNameVerdicts(validator.get(), cases);

    hostsimSetFailure("apiObjGetType");
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), Invalid(kWeldInvalid));
}

TEST_F(WeldValidator, FiltersTakeEffectForGood) {
    // The filter bears on weld locations alone: WP_002 is now refused, while Via_01 passes
    // although it has no projection.
    ASSERT_EQ(weld->FilterUnprojectWeldLocationTask(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_002"), Invalid(kWeldInvalid));
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), kValid);
    EXPECT_EQ(NameVerdict(validator.get(), L"Via_01"), kValid);
    // With the filter on, a failed projection query counts as not projected, so WP_001 is refused
    // although it passed just before.
    hostsimSetFailure("apiTbmWeldLocationOperationIsProjected");
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), Invalid(kWeldInvalid));
    // Needed because WP_001 is expected to be valid again at the end.
    hostsimClearFailures();

    // The second filter adds to the first. A projected weld location is what still passes both.
    ASSERT_EQ(weld->FilterOutViaLocations(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"Via_01"), Invalid(kWeldInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("via_1").get()), Invalid(kWeldInvalid));
    EXPECT_EQ(NameVerdict(validator.get(), L"WP_001"), kValid);
}

TEST_F(WeldValidator, JudgesObjects) {
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("wp_2").get()), kValid);
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("home").get()), Invalid(kWeldInvalid));
    // Two refusals are kept apart: kWeldInvalid for a host object of the wrong kind, and
    // kNotHostObject when no object id can be read from the comparable, as with a task comparable
    // or null.
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::TaskRef("wp_1").get()), Invalid(kNotHostObject));
    EXPECT_EQ(ObjectVerdict(validator.get(), nullptr), Invalid(kNotHostObject));
    // wp_2 was accepted at the top, so the text changes only because its id can no longer be read.
    hostsimSetFailure("ITApiObj2ApiId");
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("wp_2").get()), Invalid(kNotHostObject));
}

// ---- Location operations ---------------------------------------------------------------

class LocationOperationValidator : public zqtest::ValidatorTest {
protected:
    // The base SetUp goes first, so that this scene is the one left loaded.
    void SetUp() override {
        ValidatorTest::SetUp();
        LoadScene(zqtest::kLocationCell);
    }
    // Created before SetUp swaps the scene, so these tests rely on the validator asking the host
    // at each call and not when it is made.
    fw::ComPtr<IZQTypeValidator> validator = Make(CLSID_ZQLocationOperationValidator);
};

TEST_F(LocationOperationValidator, AcceptsANameWhenAnyObjectOfItInTheCellIsALocationOperation) {
    // The text tells how far the lookup got: LocOpNotLocOp means the cell holds an object of that
    // name but none of the right type, ObjectInvalid means it holds none. For Dup the first match
    // is a part, so the search has to go on to the second before it accepts.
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
    zqtest::ExpectNameVerdicts(validator.get(), cases);
}

TEST_F(LocationOperationValidator, HostFailuresRefuse) {
    hostsimSetFailure("apiWmGlobalGetCurrentCell");
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), Invalid(ObjectInvalid(L"Home")));
    // Without a current cell there is nothing to search in, so the lookup by display name is not
    // even started.
    EXPECT_EQ(hostsimCallCount("apiWmGetObjectsByDisplayName"), 0);
    hostsimClearFailures();
    // An unreadable type is no location operation.
    hostsimSetFailure("apiObjGetType");
    // The name is still found and only its type is unknown, hence the text for a wrong type and
    // not the one for an unknown object.
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), Invalid(LocOpNotLocOp(L"Home")));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("home").get()), Invalid(kLocOpInvalid));
}

TEST_F(LocationOperationValidator, JudgesLocationOperationsOnly) {
    // The name Outside is refused for lying out of the current cell, yet the object with id
    // outside passes: objects are judged by type, without the cell check that names get.
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("outside").get()), kValid);
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("weld").get()), Invalid(kLocOpInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::TaskRef("home").get()), Invalid(kLocOpInvalid));
    EXPECT_EQ(ObjectVerdict(validator.get(), nullptr), Invalid(kLocOpInvalid));
}

TEST_F(LocationOperationValidator, AnswersTheWeldInterfaceButNotItsDefaultOne) {
    fw::ComPtr<IUnknown> unknown;
    // The validator does not answer to this interface id, and the out pointer must come back null.
    EXPECT_EQ(validator->QueryInterface(IID_IZQLocationOperationValidator, unknown.put_void()), E_NOINTERFACE);
    EXPECT_FALSE(unknown);
    auto filters = validator.try_query<IZQWeldLocationTaskValidator>();
    ASSERT_TRUE(filters);
    // The weld filters can be called and report success but change no verdict here: Home stays
    // valid after each of them, and Loc9 keeps its usual refusal.
    EXPECT_EQ(filters->FilterOutViaLocations(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), kValid);
    EXPECT_EQ(filters->FilterUnprojectWeldLocationTask(), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"Home"), kValid);
    EXPECT_EQ(NameVerdict(validator.get(), L"Loc9"), Invalid(LocOpNotLocOp(L"Loc9")));
}

}  // namespace
