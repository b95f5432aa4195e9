// The object-type, unloaded and class-type validators on the simulated host.
#include "support/ValidatorKit.h"

namespace zqtest {
namespace {

// One row of the table below: a configuration, a name to judge, and the expected verdict and text.
// The rows keep {} and L"" apart as expected texts, so a new row needs the right one of the two.
struct NameCase {
    const char* what;
    TypeConfig config;
    const wchar_t* name;
    long valid;
    OutText text;
};

class ObjectTypeValidators : public ValidatorTest {};

TEST_F(ObjectTypeValidators, NamesOnTheWeldCell) {
    // The texts are not printf formats. In "%d %n %s %s %x %%" the first %s becomes WeldGun_A, %%
    // becomes %, and %d, %n, the second %s and %x stay as written. For the types, an empty
    // accepted list takes any type, names compare exactly, and an ignored type is refused even
    // when it is also accepted.
    const NameCase cases[] = {
        {"no accepted type takes any object", {}, L"Bracket_L", 1, {}},
        {"accepted type", {.types = {L"Robot"}}, L"R1", 1, {}},
        {"refused type: the invalid-string text with the name",
         {.types = {L"Robot"}, .invalidString = L"不合适：%s"},
         L"WeldGun_A",
         0,
         L"不合适：WeldGun_A"},
        {"refused type without an invalid-string text: empty text", {.types = {L"Robot"}}, L"WeldGun_A", 0, L""},
        {"filters match exactly: a robot is not listed as a device",
         {.types = {L"Device"}, .invalidString = L"x"},
         L"R1",
         0,
         L"x"},
        {"ignored type", {.ignored = {L"Gun"}, .invalidString = L"忽略 %s"}, L"WeldGun_A", 0, L"忽略 WeldGun_A"},
        {"ignored type leaves others", {.ignored = {L"Gun"}}, L"R1", 1, {}},
        {"accepted and ignored: ignored wins", {.types = {L"Gun"}, .ignored = {L"Gun"}}, L"WeldGun_B", 0, L""},
        {"no object of that name", {.types = {L"Robot"}}, L"Nope", 0, L"对象无效：Nope "},
        {"empty name", {}, L"", 0, L"对象名称为空"},
        {"empty name, own text with no argument", {.emptyName = L"空 %s 100%%"}, L"", 0, L"空 %s 100%"},
        {"empty name valid", {.emptyNameValid = true}, L"", 1, L""},
        {"invalid-string text is no format: one %s takes the name, the rest stays",
         {.types = {L"Robot"}, .invalidString = L"%d %n %s %s %x %%"},
         L"WeldGun_A",
         0,
         L"%d %n WeldGun_A %s %x %"},
        {"a name with % in it is never interpreted", {}, L"X%s%n%d", 0, L"对象无效：X%s%n%d "},
    };
    // Each row gets a validator of its own, so no type or text carries over from the row before.
    for (const auto& c : cases) {
        auto v = Configured(CLSID_ZQObjectTypeValidator, c.config);
        ASSERT_TRUE(v) << c.what;
        ExpectVerdict(NameVerdict(v.get(), c.name), c.valid, c.text, c.what);
    }
}

TEST_F(ObjectTypeValidators, SharedDisplayNamesAndPercentNames) {
    LoadTypeCell();
    // "Twin" names the part by private name; the robot of the same display name passes.
    auto robots = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}, .invalidString = L"坏：%s"});
    ExpectVerdict(NameVerdict(robots.get(), L"Twin"), 1, {}, "second candidate passes");
    ExpectVerdict(NameVerdict(robots.get(), L"A%sB%d"), 0, L"坏：A%sB%d", "refused name with % in it");
    auto guns = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Gun"}, .invalidString = L"坏：%s"});
    // Both candidates, the part and the robot, are tried against Gun and fail. As candidates were
    // found, the text is the invalid-string one with the name, not the no-object text of the next
    // check.
    ExpectVerdict(NameVerdict(guns.get(), L"Twin"), 0, L"坏：Twin", "every candidate refused");
    // A private name whose object has no display name has no candidate at all.
    ExpectVerdict(NameVerdict(robots.get(), L"Nameless"), 0, L"对象无效：Nameless ", "no candidate");
}

TEST_F(ObjectTypeValidators, HostFailuresRefuseNames) {
    auto v = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}, .invalidString = L"坏：%s"});
    // The expected text tells where the failure struck. The first three operations belong to the
    // lookup, so no candidate is found. With apiObjGetType the object is found but its type stays
    // unknown, which does not match Robot, so the name is refused by type.
    const struct {
        const char* op;
        OutText text;
    } cases[] = {
        {"REPrivateName::setForExistObj", L"对象无效：R1 "},
        {"apiGlobalGetCurrentRootDatabase", L"对象无效：R1 "},
        {"apiDatabaseGetObjectsByDisplayName", L"对象无效：R1 "},
        {"apiObjGetType", L"坏：R1"},
    };
    for (const auto& c : cases) {
        hostsimSetFailure(c.op);
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 0, c.text, c.op);
        hostsimClearFailures();
    }
    // The same validator accepts R1 again, so nothing from the failed lookups was kept.
    ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, "after the failures");
}

TEST_F(ObjectTypeValidators, UnknownTypeNamesChangeNothing) {
    for (const CLSID* clsid : {&CLSID_ZQObjectTypeValidator, &CLSID_ZQQivObjectTypeValidator}) {
        auto config = Make<IZQObjectTypeValidator>(*clsid);
        // Had the failed call stored its name, the accepted list would no longer be empty and
        // Bracket_L would be refused below. The E_FAIL has to leave both lists as they were.
        EXPECT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"NoSuchType"), E_FAIL);
        EXPECT_EQ(Call(&IZQObjectTypeValidator::AddIgnoreType, config.get(), L"NoSuchType"), E_FAIL);
        auto v = config.try_query<IZQTypeValidator>();
        ExpectVerdict(NameVerdict(v.get(), L"Bracket_L"), 1, {}, "still accepts every object");
    }
}

TEST_F(ObjectTypeValidators, Objects) {
    auto v = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}});
    ExpectVerdict(ObjectVerdict(v.get(), Ref("robot_1").get()), 1, {}, "accepted object");
    ExpectVerdict(ObjectVerdict(v.get(), TaskRef("robot_1").get()), 1, {}, "task comparable");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("gun_1").get()), 0, L"对象类型无效", "refused object");
    ExpectVerdict(ObjectVerdict(v.get(), nullptr), 0, L"对象类型无效", "null object");

    // Only the object-type validator puts the display name in every "%s".
    const TypeConfig named{.types = {L"Robot"}, .invalidObject = L"%s 不行 %s %d"};
    ExpectVerdict(ObjectVerdict(Configured(CLSID_ZQObjectTypeValidator, named).get(), Ref("gun_1").get()), 0,
                  L"WeldGun_A 不行 WeldGun_A %d", "object-type: name in place");
    ExpectVerdict(ObjectVerdict(Configured(CLSID_ZQObjectTypeValidator, named).get(), nullptr), 0, L"%s 不行 %s %d",
                  "object-type: no object, no name");
    ExpectVerdict(ObjectVerdict(Configured(CLSID_ZQUnloadedObjectTypeValidator, named).get(), Ref("gun_1").get()), 0,
                  L"%s 不行 %s %d", "unloaded: text as set");
    const TypeConfig classes{.types = {L"PmRobot"}, .invalidObject = L"%s 不行 %s %d"};
    ExpectVerdict(ObjectVerdict(Configured(CLSID_ZQQivObjectTypeValidator, classes).get(), Ref("gun_1").get()), 0,
                  L"%s 不行 %s %d", "class type: text as set");

    // With empty names valid, a refused object has no name of the validator's, so no text.
    auto lenient = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}, .emptyNameValid = true});
    ExpectVerdict(ObjectVerdict(lenient.get(), Ref("gun_1").get()), 0, L"", "empty names valid");
}

TEST_F(ObjectTypeValidators, TextsChangeBetweenCalls) {
    auto config = Make<IZQObjectTypeValidator>(CLSID_ZQObjectTypeValidator);
    ASSERT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"Robot"), S_OK);
    // config and v are two interfaces of one object, so texts set through config after this query
    // still reach the verdicts asked through v.
    auto v = config.try_query<IZQTypeValidator>();
    ASSERT_EQ(Call(&IZQObjectTypeValidator::SetErrorInvalidObject, config.get(), L"甲"), S_OK);
    ASSERT_EQ(Call(&IZQObjectTypeValidator::SetErrorEmptyName, config.get(), L"乙"), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("gun_1").get()), 0, L"甲", "own object text");
    ExpectVerdict(NameVerdict(v.get(), L""), 0, L"乙", "own empty-name text");
    // An empty text brings the default back.
    ASSERT_EQ(Call(&IZQObjectTypeValidator::SetErrorInvalidObject, config.get(), L""), S_OK);
    ASSERT_EQ(Call(&IZQObjectTypeValidator::SetErrorEmptyName, config.get(), L""), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("gun_1").get()), 0, L"对象类型无效", "default object text");
    ExpectVerdict(NameVerdict(v.get(), L""), 0, L"对象名称为空", "default empty-name text");
    ASSERT_EQ(config->SetEmptyNameValidation(7), S_OK);
    ExpectVerdict(NameVerdict(v.get(), L""), 1, L"", "any non-zero flag");
    ASSERT_EQ(config->SetEmptyNameValidation(0), S_OK);
    ExpectVerdict(NameVerdict(v.get(), L""), 0, L"对象名称为空", "flag cleared");
}

TEST_F(ObjectTypeValidators, CreateObjectsAndNames) {
    auto v = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}});
    Created made = CreateObject(v.get(), L"R1");
    EXPECT_EQ(made.hr, S_OK);
    EXPECT_EQ(made.id, "robot_1");
    // Three different reasons for refusal, a wrong type, no such object and an empty name, give
    // the same result: E_FAIL with the out pointer left as it was.
    for (const wchar_t* refused : {L"WeldGun_A", L"Nope", L""}) {
        made = CreateObject(v.get(), refused);
        EXPECT_EQ(made.hr, E_FAIL);
        EXPECT_FALSE(made.outTouched);
    }
    // A missing out pointer is reported as E_POINTER, which keeps it apart from the E_FAIL of a
    // refused name.
    EXPECT_EQ(v->CreateValidObject(nullptr, nullptr), E_POINTER);

    Named named = CreateName(v.get(), Ref("robot_1").get());
    EXPECT_EQ(named.hr, S_OK);
    EXPECT_EQ(named.name, L"R1");
    named = CreateName(v.get(), Ref("gun_1").get());
    EXPECT_EQ(named.hr, E_FAIL);
    EXPECT_EQ(named.name, OutText());
    EXPECT_EQ(v->CreateValidName(Ref("robot_1").get(), nullptr), E_POINTER);

    // An object that is not loaded is named by its planning-model node.
    auto any = Configured(CLSID_ZQObjectTypeValidator, {});
    named = CreateName(any.get(), Ref("wp_3").get());
    EXPECT_EQ(named.hr, S_OK);
    EXPECT_EQ(named.name, L"WP_003 (unloaded)");
    // There is no second source for the name of an unloaded object: when the node name fails, so
    // does the call.
    hostsimSetFailure("apiPmNodeGetName");
    EXPECT_EQ(CreateName(any.get(), Ref("wp_3").get()).hr, E_FAIL);
}

TEST_F(ObjectTypeValidators, UnloadedObjectsSkipTheAcceptedTypes) {
    auto unloaded = Configured(CLSID_ZQUnloadedObjectTypeValidator, {.types = {L"Robot"}, .invalidString = L"坏：%s"});
    auto plain = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}, .invalidString = L"坏：%s"});
    // The accepted list holds just Robot, and WP_003 is not one. The unloaded validator waives the
    // list because the object is not loaded; the plain one applies it. WP_001 is loaded, so the
    // waiver does not cover it and both validators would hold it to Robot.
    ExpectVerdict(NameVerdict(unloaded.get(), L"WP_003"), 1, {}, "unloaded name");
    ExpectVerdict(NameVerdict(plain.get(), L"WP_003"), 0, L"坏：WP_003", "plain validator holds it to the types");
    ExpectVerdict(NameVerdict(unloaded.get(), L"WP_001"), 0, L"坏：WP_001", "loaded object of another type");
    ExpectVerdict(ObjectVerdict(unloaded.get(), Ref("wp_3").get()), 1, {}, "unloaded object");
    EXPECT_EQ(CreateObject(unloaded.get(), L"WP_003").id, "wp_3");
    EXPECT_EQ(CreateName(unloaded.get(), Ref("wp_3").get()).name, L"WP_003 (unloaded)");

    // The ignored types still apply after the waiver.
    auto ignoring =
        Configured(CLSID_ZQUnloadedObjectTypeValidator, {.types = {L"Robot"}, .ignored = {L"WeldLocationOperation"}});
    ExpectVerdict(ObjectVerdict(ignoring.get(), Ref("wp_3").get()), 0, L"对象类型无效", "waived but ignored");

    // Once loaded, the object is held to the accepted types.
    std::string scene = ReadText(SourceFile("scenes\\weld-cell.json"));
    const std::string unloadedFlag = "\"loaded\": false";
    // This changes the first such flag in the scene text, so the test depends on that one being
    // wp_3's. If the flag is missing, find returns npos and replace throws, so the test fails here
    // instead of running on an unchanged scene.
    scene.replace(scene.find(unloadedFlag), unloadedFlag.size(), "\"loaded\": true");
    std::string error;
    ASSERT_TRUE(hostsimLoadSceneText(scene, "weld-cell-loaded.json", error)) << error;
    // The validator is the one that accepted wp_3 before the reload. Its verdict changes without
    // new configuration, so the loaded state is asked for at judging time.
    ExpectVerdict(ObjectVerdict(unloaded.get(), Ref("wp_3").get()), 0, L"对象类型无效", "loaded now");
    EXPECT_EQ(CreateObject(unloaded.get(), L"WP_003").hr, E_FAIL);
}

TEST_F(ObjectTypeValidators, UnloadedWaiverTakesTheRuleLiterally) {
    // Waived unless the host answers "exists and loaded": an unanswered question waives.
    auto unloaded = Configured(CLSID_ZQUnloadedObjectTypeValidator, {.types = {L"Robot"}});
    auto plain = Configured(CLSID_ZQObjectTypeValidator, {.types = {L"Robot"}});
    // wp_1 is loaded in this scene and is no Robot, so normally both validators refuse it. With
    // the question unanswered, the unloaded validator skips the accepted types, while the plain
    // one still applies them.
    hostsimSetFailure("apiGlobalDoesObjectExist");
    ExpectVerdict(ObjectVerdict(unloaded.get(), Ref("wp_1").get()), 1, {}, "unloaded validator");
    ExpectVerdict(ObjectVerdict(plain.get(), Ref("wp_1").get()), 0, L"对象类型无效", "plain validator");
    // Naming still needs to know whether the object is loaded.
    EXPECT_EQ(CreateName(unloaded.get(), Ref("wp_1").get()).hr, E_FAIL);
}

TEST_F(ObjectTypeValidators, ClassTypes) {
    const TypeConfig devices{.types = {L"PmDevice"}, .invalidString = L"坏：%s"};
    auto v = Configured(CLSID_ZQQivObjectTypeValidator, devices);
    // Class types match through inheritance: R1 passes because its class derives from PmDevice.
    // The object-type validator compares type names exactly and refuses the same R1 for "Device".
    ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, "derived class");
    ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 1, {}, "another derived class");
    ExpectVerdict(NameVerdict(v.get(), L"Bracket_L"), 0, L"坏：Bracket_L", "unrelated class");
    ExpectVerdict(NameVerdict(v.get(), L"Nope"), 0, L"名称不在加载的范围内 ", "no candidate: no name shown");
    // An object without a class type matches no listed class. With an accepted list that means
    // refusal; with just an ignored list, as in the next validator, nothing rules it out and it
    // passes.
    ExpectVerdict(NameVerdict(v.get(), L"WP_001"), 0, L"坏：WP_001", "no class type: passes no class");
    auto ignoring = Configured(CLSID_ZQQivObjectTypeValidator, {.ignored = {L"PmGun"}});
    ExpectVerdict(NameVerdict(ignoring.get(), L"WP_001"), 1, {}, "no class type, nothing accepted listed");
    ExpectVerdict(ObjectVerdict(ignoring.get(), Ref("gun_1").get()), 0, L"对象类型无效", "ignored class");
    ExpectVerdict(ObjectVerdict(ignoring.get(), Ref("robot_1").get()), 1, {}, "not ignored");
    // Only host object references are judged.
    ExpectVerdict(ObjectVerdict(ignoring.get(), TaskRef("robot_1").get()), 0, L"对象类型无效", "task comparable");
    EXPECT_EQ(CreateName(ignoring.get(), TaskRef("robot_1").get()).hr, E_FAIL);

    Created made = CreateObject(v.get(), L"R1");
    EXPECT_EQ(made.hr, S_OK);
    EXPECT_EQ(made.id, "robot_1");
    EXPECT_EQ(CreateObject(v.get(), L"Bracket_L").hr, E_FAIL);
    EXPECT_FALSE(CreateObject(v.get(), L"Bracket_L").outTouched);
}

TEST_F(ObjectTypeValidators, ClassTypeNamesFallBackToTheCaption) {
    LoadTypeCell();
    // With no types listed, no object is refused for its class, so the results below depend on
    // naming alone.
    auto v = Configured(CLSID_ZQQivObjectTypeValidator, {});
    EXPECT_EQ(CreateName(v.get(), Ref("twin_robot").get()).name, L"Twin");
    Named caption = CreateName(v.get(), Ref("nameless").get());
    EXPECT_EQ(caption.hr, S_OK);
    EXPECT_EQ(caption.name, L"Caption only");
    // Neither display name nor caption: E_FAIL with an empty (null) name written.
    Named none = CreateName(v.get(), Ref("bare").get());
    EXPECT_EQ(none.hr, E_FAIL);
    EXPECT_EQ(none.name, OutText::Null());
}

TEST_F(ObjectTypeValidators, RefusedClassTypeObjectIsReleased) {
    auto v = Configured(CLSID_ZQQivObjectTypeValidator, {.types = {L"PmGun"}});
    ASSERT_EQ(HostCanUnloadNow(), S_OK) << "a host object is alive before the call";
    hostsimClearCallLog();
    EXPECT_EQ(CreateObject(v.get(), L"R1").hr, E_FAIL);
    // The single call proves that the robot was really made before PmGun refused it. Without this
    // count, the unload check below would also pass if the name had been refused before an object
    // existed.
    EXPECT_EQ(hostsimCallCount("ApiId2ITApiObj"), 1);
    EXPECT_EQ(HostCanUnloadNow(), S_OK) << "the refused object's reference was kept";
}

}  // namespace
}  // namespace zqtest
