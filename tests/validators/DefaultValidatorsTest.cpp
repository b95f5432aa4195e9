// The default, new-object and always validators against the simulated host.
#include "support/ValidatorKit.h"
#include "validators/IZQNameResolvingValidator.h"

namespace {

using namespace zqtest;

// kInvalidName is a prefix, to which the tests append the name exactly as typed; kNameExists is a
// complete text. kOriginFrame is no error text but a name that the always validator accepts.
const std::wstring kInvalidName = L"名称无效：";
const std::wstring kNameExists = L"名称已存在";
const std::wstring kOriginFrame = L"原点坐标系";

class DefaultValidator : public zqtest::ValidatorTest {
protected:
    // The test framework builds a new fixture for each test, so every test starts with a fresh
    // validator.
    fw::ComPtr<IZQTypeValidator> validator = Make(CLSID_ZQMirvexValidator);
};

TEST_F(DefaultValidator, AcceptsNamesOfExistingObjects) {
    const NameCase cases[] = {
        {L"R1", kValid},
        {L"TempFixture", kValid},
        {L"", Invalid(kEmptyName)},
        {L"NoSuchObject", Invalid(kInvalidName + L"NoSuchObject")},
        {L"名称", Invalid(kInvalidName + L"名称")},
        // A typed name is text, never a format.
        {L"%s%n%d", Invalid(kInvalidName + L"%s%n%d")},
        {L"100%%", Invalid(kInvalidName + L"100%%")},
    };
    zqtest::ExpectNameVerdicts(validator.get(), cases);

    // R1 exists and was accepted above. When the look-up itself fails, the verdict is the same as
    // for an unknown name, not an error code.
    hostsimSetFailure("REPrivateName::setForExistObj");
    EXPECT_EQ(NameVerdict(validator.get(), L"R1"), Invalid(kInvalidName + L"R1"));
}

TEST_F(DefaultValidator, AcceptsHostObjectReferencesOnly) {
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("robot_1").get()), kValid);
    EXPECT_EQ(ObjectVerdict(validator.get(), nullptr), Invalid(kNotHostObject));
    // The task reference is not null, but it gets the same refusal text as null does.
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::TaskRef("wp_1").get()), Invalid(kNotHostObject));
}

// The name controls' single question: ValidateName's verdict and, for an accepted name,
// CreateValidObject's object, from one look-up of the name.
TEST_F(DefaultValidator, ValidatesAndMakesTheObjectOfANameInOneLookUp) {
    const auto resolving = validator.try_query<IZQNameResolvingValidator>();
    ASSERT_TRUE(resolving);
    for (const wchar_t* name : {L"R1", L"WeldGun_A", L"TempFixture", L"WP_003", L"", L"NoSuchObject", L"%s%n"}) {
        SCOPED_TRACE(fw::ToNarrow(name));
        // The two separate calls run first to provide the expected values. The log is cleared
        // after them, so the count below covers ValidateNameToObject alone.
        const Verdict separate = NameVerdict(validator.get(), name);
        const Created made = CreateObject(validator.get(), name);
        hostsimClearCallLog();
        const fw::Bstr bstr(name);
        // A non-null marker, so that a refused name must be seen to set the pointer to null and
        // not merely leave it alone.
        IMORBComparable* out = kSentinelObject;
        const Verdict together = Judge(
            [&](long* valid, BSTR* text) { return resolving->ValidateNameToObject(bstr.get(), valid, text, &out); });
        // Holds for each name in the list: the empty one also costs exactly one look-up, and an
        // accepted name must not be looked up again to make its object.
        EXPECT_EQ(hostsimCallCount("REPrivateName::setForExistObj"), 1);
        EXPECT_EQ(together, separate);
        ASSERT_NE(out, kSentinelObject);
        // attach takes over the returned reference and the temporary releases it once the id is
        // read. A refused name must give null, which compares as an empty id.
        EXPECT_EQ(out ? IdOf(ComPtr<IMORBComparable>::attach(out).get()) : "", separate.valid ? made.id : "");
    }
}

// A cell whose modelling scope holds a persistent and a transient object.
constexpr const char* kScopeScene = R"({
  "types": [{"code": 1, "name": "Object"}, {"code": 401, "name": "Cell", "parent": "Object"},
            {"code": 265, "name": "ModelingScope", "parent": "Object"}, {"code": 302, "name": "Part", "parent": "Object"}],
  "currentCell": "cell",
  "objects": [
    {"id": "cell", "type": "Cell", "name": "Cell", "modelingScope": "scope"},
    {"id": "scope", "type": "ModelingScope", "name": "Scope", "parent": "cell"},
    {"id": "kept", "type": "Part", "name": "Kept", "parent": "scope"},
    {"id": "draft", "type": "Part", "name": "Draft", "parent": "scope", "persistent": false}
  ]
})";

class NewObjectValidator : public zqtest::ValidatorTest {
protected:
    void SetUp() override {
        ValidatorTest::SetUp();
        // Loaded after the base set-up, so this small scene is the one the tests below see.
        LoadSceneText(kScopeScene);
    }
    // Member initialisers run before SetUp, so this validator exists before its scene is loaded.
    // It therefore has to find the current cell and scope when asked, not when created.
    fw::ComPtr<IZQTypeValidator> validator = Make(CLSID_ZQNewMirvexObjValidator);
};

TEST_F(NewObjectValidator, AcceptsFreeNamesAndNamesOfTransientObjects) {
    const NameCase cases[] = {
        {L"Fresh", kValid},
        {L"%s%n", kValid},
        {L"Draft", {S_OK, 1, L""}},  // taken by a transient object: valid, with an empty text
        {L"Kept", Invalid(kNameExists)},
        {L"", Invalid(kEmptyName)},
    };
    zqtest::ExpectNameVerdicts(validator.get(), cases);

    // Same name, same validator: only the object's persistence changes, and the verdict turns from
    // valid to taken. The state must be read anew for each question.
    hostsimSetPersistent(ApiId("draft"), true);
    EXPECT_EQ(NameVerdict(validator.get(), L"Draft"), Invalid(kNameExists));
}

// Without the current cell or its modelling scope no name is known to be free, and the host
// is never asked about an unset scope; the transient-object exception still holds.
TEST_F(NewObjectValidator, WithoutScopeNoNameIsFree) {
    // The scope is reached in two steps, the current cell and then its modelling scope, and each
    // step is made to fail in turn.
    for (const char* failing : {"apiWmGlobalGetCurrentCell", "apitCellGetModelingScope"}) {
        SCOPED_TRACE(failing);
        // Without this, the second round would still fail at the current cell and never reach the
        // modelling scope.
        hostsimClearFailures();
        hostsimSetFailure(failing);
        hostsimClearCallLog();
        // Fresh is valid in the complete scene. Here it is refused as already existing, because
        // the search for it could not be made.
        EXPECT_EQ(NameVerdict(validator.get(), L"Fresh"), Invalid(kNameExists));
        EXPECT_EQ(NameVerdict(validator.get(), L"Draft"), (Verdict{S_OK, 1, L""}));
        EXPECT_EQ(hostsimCallCount("REPrivateName::setForNewObjUnderCollection"), 0);
    }
    hostsimClearFailures();
    // A failed query must not be read as "transient", which would make the taken name Kept valid.
    hostsimSetFailure("apiObjGetPersistenceState");
    EXPECT_EQ(NameVerdict(validator.get(), L"Kept"), Invalid(kNameExists));
}

TEST_F(NewObjectValidator, JudgesNoObjects) {
    auto reference = zqtest::Ref("kept");
    // 7 is neither of the two verdict values, so any write to the flag would show.
    long valid = 7;
    BSTR text = nullptr;
    EXPECT_EQ(validator->ValidateObject(reference.get(), &valid, &text), E_NOTIMPL);
    EXPECT_EQ(valid, 7);
    EXPECT_EQ(text, nullptr);
    IMORBComparable* object = nullptr;
    EXPECT_EQ(validator->CreateValidObject(fw::Bstr(L"Kept").get(), &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(validator->CreateValidName(reference.get(), &text), E_NOTIMPL);
    EXPECT_EQ(text, nullptr);
}

class AlwaysValidator : public zqtest::ValidatorTest {
protected:
    fw::ComPtr<IZQAlwaysValidator> always = Make<IZQAlwaysValidator>(CLSID_ZQAlwaysValidator);
    // Another interface of the same object, so text set through always affects verdicts asked
    // through validator. Members are initialised in declaration order, so always has to be
    // declared first.
    fw::ComPtr<IZQTypeValidator> validator = always.try_query<IZQTypeValidator>();

    // The temporary string is freed when the call ends, while later verdicts still depend on its
    // text, so the validator must keep a copy of its own.
    HRESULT SetText(const wchar_t* text) { return always->SetAdditionalText(fw::Bstr(text).get()); }
};

TEST_F(AlwaysValidator, AcceptsDisplayNamesTheAdditionalTextAndTheOriginFrame) {
    // LOCATOR is the additional text before any is set. It is compared without regard to case but
    // as a whole, so LoCaToR is valid and locators is not.
    const NameCase cases[] = {
        {L"R1", kValid},
        {L"WeldCell_01", kValid},
        {L"locator", kValid},
        {L"LOCATOR", kValid},
        {L"LoCaToR", kValid},
        {kOriginFrame.c_str(), kValid},
        {L"locators", Invalid(kInvalidName + L"locators")},
        {L"NoSuchObject", Invalid(kInvalidName + L"NoSuchObject")},
        {L"%s%n", Invalid(kInvalidName + L"%s%n")},
        {L"", Invalid(kEmptyName)},
    };
    zqtest::ExpectNameVerdicts(validator.get(), cases);
}

TEST_F(AlwaysValidator, LooksNamesUpInTheCurrentRootDatabase) {
    hostsimSetFailure("apiGlobalGetCurrentRootDatabase");
    EXPECT_EQ(NameVerdict(validator.get(), L"R1"), Invalid(kInvalidName + L"R1"));
    // Without a root database the search must not be attempted at all; the name is simply refused.
    EXPECT_EQ(hostsimCallCount("apiDatabaseGetObjectsByDisplayName"), 0);
    hostsimClearFailures();
    hostsimSetFailure("apiDatabaseGetObjectsByDisplayName");
    EXPECT_EQ(NameVerdict(validator.get(), L"R1"), Invalid(kInvalidName + L"R1"));
    // With the database search still failing, the additional text is accepted, so that match does
    // not depend on the host finding anything.
    EXPECT_EQ(NameVerdict(validator.get(), L"locator"), kValid);
}

TEST_F(AlwaysValidator, AdditionalTextIsConfigurable) {
    // A null text is refused and the previous one stays in force, as the next check shows.
    EXPECT_EQ(always->SetAdditionalText(nullptr), E_POINTER);
    EXPECT_EQ(NameVerdict(validator.get(), L"locator"), kValid);

    ASSERT_EQ(SetText(L"Origin"), S_OK);
    EXPECT_EQ(NameVerdict(validator.get(), L"ORIGIN"), kValid);
    // A new text replaces the old one and is not added to it.
    EXPECT_EQ(NameVerdict(validator.get(), L"locator"), Invalid(kInvalidName + L"locator"));

    // "*": every name, the empty one included, and no text.
    ASSERT_EQ(SetText(L"*"), S_OK);
    // With any other text the empty name is refused with kEmptyName, so "*" has to be honoured
    // before the test for an empty name.
    for (const wchar_t* name : {L"", L"anything", L"%s"}) EXPECT_EQ(NameVerdict(validator.get(), name), kValid);
}

// An object with neither display name nor caption is named by the additional text.
TEST_F(AlwaysValidator, NamesObjectsWithoutDisplayNameOrCaptionByTheAdditionalText) {
    // Takes away the first choice of name. part_2 has no caption either, so the text set on the
    // next line is used in place of the default LOCATOR.
    hostsimSetFailure("apitObjGetDisplayName");
    ASSERT_EQ(SetText(L"固定"), S_OK);
    EXPECT_EQ(zqtest::CreateName(validator.get(), zqtest::Ref("part_2").get()), (zqtest::Named{S_OK, L"固定"}));
}

TEST_F(AlwaysValidator, SharesTheDefaultValidatorsObjectRules) {
    EXPECT_EQ(ObjectVerdict(validator.get(), zqtest::Ref("wp_1").get()), kValid);
    EXPECT_EQ(ObjectVerdict(validator.get(), nullptr), Invalid(kNotHostObject));
}

}  // namespace
