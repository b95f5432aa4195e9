// CreateValidObject and CreateValidName of the default-family validators, one table over
// the classes: what each hands out, what it leaves alone, and that no host reference is
// left behind.
#include "support/ValidatorKit.h"

namespace {

using zqtest::Created;
using zqtest::Named;
using zqtest::OutText;

// Ties a class to the scene its rows are written for. The location operation rows use ids and
// names of kLocationCell, while the other subjects share kWeldCell.
struct Subject {
    const char* name;
    CLSID clsid;
    const char* scene;
};

// The table rows keep pointers to these subjects, so they live at namespace scope and outlast
// every row.
const Subject kMirvex{"mirvex", CLSID_ZQMirvexValidator, zqtest::kWeldCell};
const Subject kAlways{"always", CLSID_ZQAlwaysValidator, zqtest::kWeldCell};
const Subject kGun{"gun", CLSID_ZQGunValidator, zqtest::kWeldCell};
const Subject kWeld{"weld location", CLSID_ZQWeldLocationTaskValidator, zqtest::kWeldCell};
const Subject kLocOp{"location operation", CLSID_ZQLocationOperationValidator, zqtest::kLocationCell};

// The expected result of a refusal: E_FAIL, no object id, and false because the out pointer was
// not written. This differs from S_OK with a null object, where the flag is true and the id empty.
const Created kUntouched{E_FAIL, "", false};
Created Made(const char* id) { return {S_OK, id, true}; }

struct CreateRow {
    const Subject* subject;
    const char* failing;  // host operation switched to fail, or nullptr
    const wchar_t* name;
    Created expected;
};

class CreateAndName : public zqtest::ValidatorTest {
protected:
    // The failure is switched on last, so loading the scene and making the validator run against a
    // working host and only the call under test meets the failing operation.
    fw::ComPtr<IZQTypeValidator> Prepare(const Subject& subject, const char* failing) {
        LoadScene(subject.scene);
        auto validator = zqtest::Make(subject.clsid);
        if (failing) hostsimSetFailure(failing);
        return validator;
    }
};

TEST_F(CreateAndName, CreateValidObject) {
    // The gun rows show the three outcomes side by side: WeldGun_A gives gun_1, R1 exists but is
    // no gun and gives S_OK with null, and NoSuchGun gives E_FAIL with the out pointer untouched.
    // A caller therefore cannot take S_OK to mean that it received an object.
    const CreateRow rows[] = {
        {&kMirvex, nullptr, L"WeldGun_B", Made("gun_2")},
        {&kMirvex, nullptr, L"NoSuchObject", kUntouched},
        {&kMirvex, "ApiId2ITApiObj", L"WeldGun_B", kUntouched},
        {&kAlways, nullptr, L"WP_001", Made("wp_1")},
        {&kAlways, nullptr, L"LOCATOR", kUntouched},  // the additional text names no object
        {&kGun, nullptr, L"WeldGun_A", Made("gun_1")},
        {&kGun, nullptr, L"R1", {S_OK, "", true}},  // an object that is no gun: S_OK with null
        {&kGun, nullptr, L"NoSuchGun", kUntouched},
        {&kGun, "ApiId2ITApiObj", L"WeldGun_A", kUntouched},
        {&kWeld, nullptr, L"Home", Made("home")},  // no kind test
        {&kWeld, nullptr, L"NoSuchObject", kUntouched},
        {&kLocOp, nullptr, L"Home", Made("home")},
        {&kLocOp, nullptr, L"Bracket", kUntouched},
        {&kLocOp, nullptr, L"NoSuchObject", kUntouched},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.subject->name) + " " + fw::ToNarrow(row.name) + (row.failing ? " failing " : "") +
                     (row.failing ? row.failing : ""));
        auto validator = Prepare(*row.subject, row.failing);
        ASSERT_TRUE(validator);
        // The starting point for the check after the call: no host reference is outstanding
        // although the validator already exists. Without it, a leak from the set-up would be
        // blamed on CreateValidObject.
        ASSERT_EQ(zqtest::HostCanUnloadNow(), S_OK);
        EXPECT_EQ(zqtest::CreateObject(validator.get(), row.name), row.expected);
        EXPECT_EQ(zqtest::HostCanUnloadNow(), S_OK) << "the caller held the only reference, or none was kept";
    }
}

// How the argument is obtained: a host object reference, a task reference, or null. A task
// reference is a real object, yet the rows expect it to be refused just like null, even when its
// id names a suitable gun.
enum class Road { Reference, Task, Null };

struct NameRow {
    const Subject* subject;
    const char* failing;
    Road road;
    // Ignored for Road::Null except as trace text, hence the empty string in those rows.
    const char* id;
    Named expected;
};

TEST_F(CreateAndName, CreateValidName) {
    const Named refused{E_FAIL, {}};
    // A failing row must name the host call its class really uses to read the name:
    // apitObjGetDisplayName for the default, always and gun validators, apiObjGetDisplayName for
    // weld locations, apiWmObjGetDisplayName for location operations. They also react differently:
    // the gun validator answers S_OK with a null text, the always validator falls back to other
    // texts, and the rest refuse.
    const NameRow rows[] = {
        {&kMirvex, nullptr, Road::Reference, "gun_1", {S_OK, L"WeldGun_A"}},
        {&kMirvex, nullptr, Road::Null, "", refused},
        {&kMirvex, nullptr, Road::Task, "gun_1", refused},
        {&kMirvex, "apitObjGetDisplayName", Road::Reference, "gun_1", refused},
        {&kAlways, nullptr, Road::Reference, "gun_1", {S_OK, L"WeldGun_A"}},
        {&kAlways, "apitObjGetDisplayName", Road::Reference, "gun_1", {S_OK, L"Servo gun A"}},  // the caption
        {&kAlways, "apitObjGetDisplayName", Road::Reference, "part_2", {S_OK, L"LOCATOR"}},     // no caption either
        {&kAlways, nullptr, Road::Null, "", refused},
        {&kAlways, nullptr, Road::Task, "gun_1", refused},
        {&kGun, nullptr, Road::Reference, "gun_1", {S_OK, L"WeldGun_A"}},
        {&kGun, nullptr, Road::Reference, "robot_1", {S_OK, OutText::Null()}},
        {&kGun, nullptr, Road::Null, "", refused},
        {&kGun, nullptr, Road::Task, "gun_1", refused},
        {&kGun, "apitObjGetDisplayName", Road::Reference, "gun_1", {S_OK, OutText::Null()}},
        {&kWeld, nullptr, Road::Reference, "robot_1", {S_OK, L"R1"}},  // no kind test
        {&kWeld, nullptr, Road::Null, "", refused},
        {&kWeld, nullptr, Road::Task, "wp_1", refused},
        {&kWeld, "apiObjGetDisplayName", Road::Reference, "wp_1", refused},
        {&kLocOp, nullptr, Road::Reference, "shown", {S_OK, L"Shown"}},
        {&kLocOp, nullptr, Road::Reference, "bracket", refused},
        {&kLocOp, nullptr, Road::Null, "", refused},
        {&kLocOp, "apiWmObjGetDisplayName", Road::Reference, "home", refused},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.subject->name) + " " + row.id + (row.failing ? " failing " : "") +
                     (row.failing ? row.failing : ""));
        auto validator = Prepare(*row.subject, row.failing);
        ASSERT_TRUE(validator);
        // Stays null for Road::Null, since neither branch below then assigns it.
        fw::ComPtr<IMORBComparable> object;
        if (row.road == Road::Reference) object = zqtest::Ref(row.id);
        if (row.road == Road::Task) object = zqtest::TaskRef(row.id);
        EXPECT_EQ(zqtest::CreateName(validator.get(), object.get()), row.expected);
    }
}

}  // namespace
