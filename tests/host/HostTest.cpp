// The host API's value types, scene files and object-model functions.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include "HostApi.h"
#include "framework/TextConv.h"
#include "HostTestScene.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(QFTran3D, DefaultIsIdentityAndProductWithInverseIsIdentity) {
    EXPECT_TRUE(QFTran3D().isClose(QFTran3D(0, 0, 0, 0, 0, 0)));
    const QFTran3D t(10, -20, 30, 0.3, -0.7, 1.2);
    // The products go through rounded sines and cosines, so they match the identity only within a
    // tolerance.
    EXPECT_TRUE((t * t.inverse()).isClose(QFTran3D(), 1e-9));
    EXPECT_TRUE((t.inverse() * t).isClose(QFTran3D(), 1e-9));
    EXPECT_TRUE(t.isValidFrame());
}

TEST(QFTran3D, RollPitchYawRoundTrip) {
    // The pitches stay inside -pi/2 to pi/2, where a rotation has one set of angles; at either
    // limit roll and yaw merge and could not be told apart. The values -2.5 and -3.0 check that
    // roll and yaw keep their quadrant, which a plain arctangent would lose.
    const struct { double rx, ry, rz; } cases[] = {{0.3, -0.7, 1.2}, {-2.5, 0.4, -3.0}, {0, 0, kPi / 2}};
    for (const auto& c : cases) {
        double rx, ry, rz;
        QFTran3D(QFVec3D{1, 2, 3}, QFVec3D{c.rx, c.ry, c.rz}).getRotationRPY(rx, ry, rz);
        EXPECT_NEAR(rx, c.rx, 1e-9);
        EXPECT_NEAR(ry, c.ry, 1e-9);
        EXPECT_NEAR(rz, c.rz, 1e-9);
    }
}

TEST(QFTran3D, ConventionIsFixedAxesXYZ) {
    // R = Rz(90) * Rx(90): the roll leaves X alone and the yaw takes it to Y.
    const QFTran3D r(QFVec3D{kPi / 2, 0, kPi / 2});
    // In the opposite order the yaw would take X to Y and the roll would take Y on to Z, leaving y
    // at 0. The result therefore tells the two conventions apart.
    const QFVec3D x = r * QFVec3D{1, 0, 0};
    EXPECT_NEAR(x.y, 1, 1e-12);
    const QFVec3D z = r * QFVec3D{0, 0, 1};
    EXPECT_NEAR(z.x, 1, 1e-12);  // Rx takes Z to -Y, Rz takes -Y to X
}

TEST(QFTran3D, HalfTurnAboutXTwiceIsIdentity) {
    const QFTran3D half(QFVec3D{kPi, 0, 0});
    EXPECT_TRUE((half * half).isClose(QFTran3D(), 1e-12));
    // Guards the check above: a comparison that accepted everything would pass there but fail
    // here.
    EXPECT_FALSE(half.isClose(QFTran3D(), 1e-3));
}

TEST(QFTran3D, RigidBodyPartDropsScaleAndValidity) {
    QFTran3D scaled(QFVec3D{5, 6, 7}, QFVec3D{0.2, 0.1, -0.4});
    // Stretches the first column, the image of the X axis, to length 3. That breaks the frame, but
    // the bottom row is untouched, so the matrix still describes a location.
    for (int r = 0; r < 3; ++r) scaled(r, 0) *= 3;
    EXPECT_FALSE(scaled.isValidFrame());
    EXPECT_TRUE(scaled.isLocationTransformation());
    // The stretched axis returns to unit length and the position is kept, which gives back the
    // transformation from before the scaling.
    const QFTran3D rigid = scaled.extractRigidBodyTransformation();
    EXPECT_TRUE(rigid.isValidFrame());
    EXPECT_TRUE(rigid.isClose(QFTran3D(QFVec3D{5, 6, 7}, QFVec3D{0.2, 0.1, -0.4}), 1e-9));
    QFTran3D projective;
    // An entry in the bottom row makes the homogeneous coordinate depend on x, which is a
    // projection and not a location.
    projective(3, 0) = 1;
    EXPECT_FALSE(projective.isLocationTransformation());
}

TEST(ApiIdAndFilters, NullIdAndExactFilters) {
    EXPECT_EQ(ApiId(""), ApiId());
    EXPECT_TRUE(ApiId().isNull());
    EXPECT_TRUE(ApiId("wp_1").isValid());
    // Ids that compare equal must hash alike, or a hashed container would miss one built from the
    // other string type.
    EXPECT_EQ(ApiId("wp_1").hash(), ApiId(std::string("wp_1")).hash());

    ApiObjTypeFilter filter;
    EXPECT_FALSE(filter.isPassFilter(ApiObjType::Type(100)));  // empty passes nothing
    filter.addType(ApiObjType::Type(100));
    int n = 0;
    filter.getTypesLength(n);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(filter.isPassFilter(ApiObjType::Type(100)));
    // In the weld cell's types 71 descends from 100, as TypesFollowTheHierarchyAndRoundTripByName
    // shows, yet a filter holding 100 refuses it.
    EXPECT_FALSE(filter.isPassFilter(ApiObjType::Type(71)));  // exact: no hierarchy
    const ApiObjTypeExcludingFilter excluding{ApiObjType::Type(23), ApiObjType::Type(4), ApiObjType::Type(9),
                                              ApiObjType::Type(230)};
    // This filter works the other way round: listed types are refused and the rest pass.
    EXPECT_FALSE(excluding.isPassFilter(ApiObjType::Type(230)));
    EXPECT_TRUE(excluding.isPassFilter(ApiObjType::Type(302)));
}

TEST(SceneFile, FaultsAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"{\n \"objects\": [\n  {\"id\": \"a\", \"type\": \"Object\"},\n ]\n}", "bad.json:4:"},
        {"{\"types\": [{\"code\": 1, \"name\": \"Object\"}],\n \"objects\": [\n  {\"id\": \"a\", \"type\": "
         "\"Objekt\"}\n]}",
         "bad.json:3: object \"a\": unknown type \"Objekt\""},
        {"{\"types\": [{\"code\": 1, \"name\": \"Object\"}],\n \"objects\": [\n  {\"id\": \"a\", \"type\": "
         "\"Object\"},\n"
         "  {\"id\": \"a\", \"type\": \"Object\"}\n]}",
         "bad.json:4: duplicate object id \"a\""},
    };
    std::string error;
    // A good scene goes in first, so that it can be seen to survive the refused loads.
    ASSERT_TRUE(hostsimLoadScene(WeldCellPath(), error)) << error;
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(hostsimLoadSceneText(c.text, "bad.json", error));
        // rfind with position 0 can match only at the very start, which makes this a prefix test;
        // the rest of the message is left open.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
    // Nothing half-loaded: the weld cell is still there.
    ApiObjType type;
    // None of the refused texts contains wp_1, so the answer can only come from the scene loaded
    // first.
    EXPECT_TRUE(apiObjGetType(ApiId("wp_1"), type));
}

TEST_F(WeldCell, TypesFollowTheHierarchyAndRoundTripByName) {
    ApiObjType type;
    ASSERT_TRUE(apiObjGetType(ApiId("wp_1"), type));
    EXPECT_EQ(type.value(), 71);
    // A type counts as one of its ancestors and also as itself, but not as an unrelated type: 71
    // is a 100 and a 71, not a 70.
    EXPECT_TRUE(type.isOfType(ApiObjType::Type(100)));
    EXPECT_TRUE(type.isOfType(ApiObjType::Type(71)));
    EXPECT_FALSE(type.isOfType(ApiObjType::Type(70)));
    EXPECT_FALSE(apiObjGetType(ApiId("nothing"), type));

    ApiObjType byName;
    ASSERT_TRUE(apiGlobalSetTypeFromTransientString("CompoundOperation", byName));
    std::string name;
    ASSERT_TRUE(apiGlobalGetTypeAsTransientString(byName, name));
    EXPECT_EQ(name, "CompoundOperation");
    EXPECT_FALSE(apiGlobalSetTypeFromTransientString("NoSuchType", byName));
}

TEST_F(WeldCell, NamesAndLookUps) {
    ApiId id;
    ASSERT_TRUE(REPrivateName::setForExistObj("WeldGun_A", id));
    EXPECT_EQ(id, ApiId("gun_1"));
    EXPECT_FALSE(REPrivateName::setForExistObj("NoSuchGun", id));
    EXPECT_FALSE(REPrivateName::setForNewObjUnderCollection(ApiId("cell"), "Bracket_L"));
    // The check concerns names in use under the given collection: Bracket_L is taken there,
    // Bracket_M is free.
    EXPECT_TRUE(REPrivateName::setForNewObjUnderCollection(ApiId("cell"), "Bracket_M"));

    ApiId root, cell, scope;
    ASSERT_TRUE(apiGlobalGetCurrentRootDatabase(root));
    std::vector<ApiId> ids;
    // The database search reaches an operation that the cell search below does not. It takes a
    // wide name, where the cell search is given a narrow one.
    ASSERT_TRUE(apiDatabaseGetObjectsByDisplayName(root, L"WP_002", ids));
    EXPECT_EQ(ids, std::vector<ApiId>{ApiId("wp_2")});
    ASSERT_TRUE(apiWmGlobalGetCurrentCell(cell));
    EXPECT_FALSE(apiWmGetObjectsByDisplayName(cell, "WP_002", ids));  // operations are not in the cell
    ASSERT_TRUE(apitCellGetModelingScope(cell, scope));
    EXPECT_EQ(scope, ApiId("scope"));

    ApiPmId pm;
    std::wstring node;
    // StatesAndOperationTables finds this same object not loaded. Its id converts all the same,
    // and its node still has a name.
    ASSERT_TRUE(apiPmGlobalConvertApiIdToPmId(ApiId("wp_3"), pm));
    ASSERT_TRUE(apiPmNodeGetName(pm, node));
    EXPECT_EQ(node, L"WP_003 (unloaded)");
    ApiPmExtendedId part;
    // The appearance gives its part only as an extended PM id, so a second conversion is needed to
    // arrive at part_1.
    ASSERT_TRUE(apiTbmPartPhysicalAppearanceGetPartId(ApiId("app_1"), part));
    ASSERT_TRUE(apiPmGlobalConvertPmIdToApiId(part, id));
    EXPECT_EQ(id, ApiId("part_1"));
}

// A cell of objects sharing names, to show where a name index could part from the objects.
class SharedNames : public ::testing::Test {
protected:
    // Four objects share the name Dup and the private name Same, one of them marked as not
    // existing, with c in between under other names. A wrong order, a counted "gone" or an index
    // shifted by one then shows up in the results.
    static constexpr char kScene[] = R"({
  "types": [{"code": 1, "name": "Object"}, {"code": 400, "name": "Database", "parent": "Object"},
            {"code": 401, "name": "Cell", "parent": "Object"}],
  "rootDatabase": "db", "currentCell": "cell",
  "objects": [
    {"id": "db", "type": "Database", "name": "Db"},
    {"id": "cell", "type": "Cell", "name": "Cell", "parent": "db"},
    {"id": "a", "type": "Object", "name": "Dup", "privateName": "Same", "parent": "cell"},
    {"id": "b", "type": "Object", "name": "Dup", "privateName": "Same", "parent": "cell"},
    {"id": "c", "type": "Object", "name": "Other", "privateName": "C", "parent": "cell"},
    {"id": "gone", "type": "Object", "name": "Dup", "privateName": "Same", "parent": "cell", "exists": false},
    {"id": "d", "type": "Object", "name": "Dup", "privateName": "Same", "parent": "cell"}
  ]})";

    void SetUp() override { Load(); }
    // Kept apart from SetUp so that a test can load the scene again midway. It returns void
    // because ASSERT_TRUE needs that.
    static void Load() {
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(kScene, "names.json", error)) << error;
    }
    // The cell's objects of a display name, in scene order.
    static std::vector<ApiId> InCell(const std::string& name) {
        std::vector<ApiId> ids;
        // A failed search becomes an empty list whatever was written to `ids`, so the tests need
        // compare only lists.
        if (!apiWmGetObjectsByDisplayName(ApiId("cell"), name, ids)) ids.clear();
        return ids;
    }
    // The existing object of a private name, or the null id.
    static ApiId Private(const std::string& name) {
        ApiId id;
        return REPrivateName::setForExistObj(name, id) ? id : ApiId();
    }
    static std::vector<ApiId> Ids(std::initializer_list<const char*> ids) {
        std::vector<ApiId> out;
        for (const char* id : ids) out.emplace_back(id);
        return out;
    }
};

TEST_F(SharedNames, DuplicatesComeInSceneOrderAndSkipWhatDoesNotExist) {
    EXPECT_EQ(InCell("Dup"), Ids({"a", "b", "d"}));
    // Several objects hold this private name; the first existing one in scene order is returned.
    EXPECT_EQ(Private("Same"), ApiId("a"));
    EXPECT_FALSE(REPrivateName::setForNewObjUnderCollection(ApiId("cell"), "Same"));
    // The name is free here although a, b and d use it, since they sit under cell and not directly
    // under db.
    EXPECT_TRUE(REPrivateName::setForNewObjUnderCollection(ApiId("db"), "Same"));
    EXPECT_EQ(Private(""), ApiId());
}

TEST_F(SharedNames, ARenameMovesTheObjectToItsNewNameInSceneOrder) {
    ASSERT_TRUE(hostsimRenameObject(ApiId("d"), "Other"));
    EXPECT_EQ(InCell("Other"), Ids({"c", "d"}));
    ASSERT_TRUE(hostsimRenameObject(ApiId("a"), "Other"));
    // a was renamed last but stands first in the scene, and so it leads: the list follows the
    // scene, not the order of renames.
    EXPECT_EQ(InCell("Other"), Ids({"a", "c", "d"}));
    EXPECT_EQ(InCell("Dup"), Ids({"b"}));
    ASSERT_TRUE(hostsimRenameObject(ApiId("b"), "Dup"));  // to the name it has
    // Leaving a name and entering it again must neither lose b nor list it twice.
    EXPECT_EQ(InCell("Dup"), Ids({"b"}));
    ASSERT_TRUE(hostsimRenameObject(ApiId("a"), "Dup"));
    // a returns to its place before b, just as it was before the renames.
    EXPECT_EQ(InCell("Dup"), Ids({"a", "b"}));
    EXPECT_EQ(InCell("Other"), Ids({"c", "d"}));
    // A display-name rename leaves the private name.
    EXPECT_EQ(Private("Same"), ApiId("a"));
}

TEST_F(SharedNames, ADeletionShiftsNoNameToAnotherObject) {
    // An index kept by position would be off by one for the objects after a. That is why c is
    // looked up below by both its names, though nothing about it changed.
    ASSERT_TRUE(hostsimDeleteObject(ApiId("a")));
    EXPECT_EQ(InCell("Dup"), Ids({"b", "d"}));
    EXPECT_EQ(InCell("Other"), Ids({"c"}));
    // The private name passes to the next existing holder: from a to b here, and to d once b is
    // deleted. The object "gone" is never chosen.
    EXPECT_EQ(Private("Same"), ApiId("b"));
    EXPECT_EQ(Private("C"), ApiId("c"));
    ASSERT_TRUE(hostsimDeleteObject(ApiId("b")));
    EXPECT_EQ(Private("Same"), ApiId("d"));
    // Renames after deletions land on the object renamed.
    ASSERT_TRUE(hostsimRenameObject(ApiId("c"), "Dup"));
    ASSERT_TRUE(hostsimRenameObject(ApiId("d"), "New"));
    EXPECT_EQ(InCell("Dup"), Ids({"c"}));
    EXPECT_EQ(InCell("New"), Ids({"d"}));
    // d has the display name New by now but was still the last holder of Same, so its deletion has
    // to clear both names.
    ASSERT_TRUE(hostsimDeleteObject(ApiId("d")));
    EXPECT_EQ(Private("Same"), ApiId());
    EXPECT_EQ(InCell("New"), Ids({}));
    // With a, b and d deleted the private name is free under cell again; the non-existing object
    // does not reserve it.
    EXPECT_TRUE(REPrivateName::setForNewObjUnderCollection(ApiId("cell"), "Same"));
}

TEST_F(SharedNames, AReloadForgetsTheRenamesAndAnotherSceneTheNames) {
    ASSERT_TRUE(hostsimRenameObject(ApiId("c"), "Renamed"));
    ASSERT_TRUE(hostsimDeleteObject(ApiId("a")));
    // The load rebuilds the objects from the text, which undoes both changes: c is Other again and
    // a is back as the first holder of Same.
    Load();
    EXPECT_EQ(InCell("Renamed"), Ids({}));
    EXPECT_EQ(InCell("Other"), Ids({"c"}));
    EXPECT_EQ(Private("Same"), ApiId("a"));

    std::string error;
    ASSERT_TRUE(hostsimLoadScene(WeldCellPath(), error)) << error;
    // An entry left over from the earlier scene would still return an id here.
    EXPECT_EQ(Private("Same"), ApiId());
    EXPECT_EQ(Private("WeldGun_A"), ApiId("gun_1"));
}

// Scene files are UTF-8; the names the library asks with are in the ANSI code page.
TEST(SceneFile, NamesAreReadIntoTheAnsiCodePage) {
    const std::wstring name = L"焊枪_甲";
    const std::string ansi = fw::ToNarrow(name);
    // The text must survive the way to the ANSI code page and back. Where it does not, the narrow
    // names below could not match, so the test is skipped rather than failed.
    if (fw::ToWide(ansi) != name) GTEST_SKIP() << "the ANSI code page has no Chinese";
    const std::string scene = R"({
  "types": [{"code": 1, "name": "Object"}],
  "rootDatabase": "db",
  "objects": [
    {"id": "db", "type": "Object", "name": "Db"},
    {"id": "gun", "type": "Object", "name": "焊枪_甲", "parent": "db", "pmId": 5},
    {"id": "tip", "type": "Object", "name": "Tip", "privateName": "枪头", "parent": "gun"}
  ]})";
    std::string error;
    ASSERT_TRUE(hostsimLoadSceneText(scene, "names.json", error)) << error;
    std::string display;
    ASSERT_TRUE(apiObjGetDisplayName(ApiId("gun"), display));
    EXPECT_EQ(display, ansi);
    ApiId id;
    ASSERT_TRUE(REPrivateName::setForExistObj(ansi, id));  // the private name defaults to it
    EXPECT_EQ(id, ApiId("gun"));
    ASSERT_TRUE(REPrivateName::setForExistObj(fw::ToNarrow(L"枪头"), id));
    EXPECT_EQ(id, ApiId("tip"));
    std::vector<ApiId> ids;
    // This search takes the wide name as it is, without a detour through the code page.
    ASSERT_TRUE(apiDatabaseGetObjectsByDisplayName(ApiId("db"), name, ids));
    EXPECT_EQ(ids, std::vector<ApiId>{ApiId("gun")});
    std::wstring node;
    // 5 is the pmId that the scene gives to gun, and the node name comes back wide.
    ASSERT_TRUE(apiPmNodeGetName(ApiPmId(5), node));  // the node name defaults to it
    EXPECT_EQ(node, name);
}

// A generated scene of `count` objects of a few hundred bytes, three lines each; `fault`
// replaces the type of object `faultAt`. Object i's id stands on line 4 + 3 i.
std::string GeneratedScene(int count, int faultAt = -1, const char* fault = "Object") {
    std::string text = "{\n\"types\": [{\"code\": 1, \"name\": \"Object\"}],\n\"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The default of -1 matches no index, so every object then gets the valid type.
        const char* type = i == faultAt ? fault : "Object";
        text += "  {\"id\": \"o" + n + "\", \"type\": \"" + type + "\", \"name\": \"N" + n + "\",\n";
        text +=
            "   \"at\": [" + n + ", 250.5, 1200.25], \"rpy\": [0, 90, 180], \"box\": [[0, 0, 0], [100, 200, 300]],\n";
        text += "   \"caption\": \"Generated object " + n + " of a large scene\", \"pmId\": " + std::to_string(i + 1);
        // The last object has no comma after it, because the loader refuses a trailing one.
        text += i + 1 < count ? "},\n" : "}\n";
    }
    return text + "]}\n";
}

TEST(SceneFile, ALargeSceneLoadsInTimeAndItsFaultsKeepTheirLines) {
    constexpr int kCount = 20000;
    using Clock = std::chrono::steady_clock;
    auto unknownType = [](int i) {
        return "big.json:" + std::to_string(4 + 3 * i) + ": object \"o" + std::to_string(i) + "\": unknown type";
    };
    // An empty `where` marks the load that must succeed. The faults sit in the middle and at the
    // very end, where an error in counting lines would have added up.
    const struct {
        int faultAt;
        const char* fault;
        std::string where;
    } cases[] = {
        {-1, "Object", ""},
        {kCount - 1, "Objekt", unknownType(kCount - 1)},
        {kCount / 2, "Objekt", unknownType(kCount / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faultAt);
        const std::string text = GeneratedScene(kCount, c.faultAt, c.fault);
        std::string error;
        // The text is generated before the clock starts, so only the load is timed.
        const auto start = Clock::now();
        EXPECT_EQ(hostsimLoadSceneText(text, "big.json", error), c.where.empty()) << error;
        // A linear load takes well under a second; a look-up per object from the file's
        // start takes more than a minute.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
    ApiId id;
    // The good scene was loaded before the two faulty ones and must still be in place. The object
    // is found by its private name, which defaults to the display name.
    EXPECT_TRUE(REPrivateName::setForExistObj("N" + std::to_string(kCount - 1), id));
    EXPECT_EQ(id, ApiId("o" + std::to_string(kCount - 1)));
}

// One name store: a rename shows through every display-name function, and each can fail alone.
TEST_F(WeldCell, DisplayNamesShareOneStoreAndFailEachAlone) {
    ASSERT_TRUE(hostsimRenameObject(ApiId("gun_2"), "WeldGun_C"));
    ApiName apiName;
    std::string a, b;
    ASSERT_TRUE(apitObjGetDisplayName(ApiId("gun_2"), apiName));
    ASSERT_TRUE(apiObjGetDisplayName(ApiId("gun_2"), a));
    ASSERT_TRUE(apiWmObjGetDisplayName(ApiId("gun_2"), b));
    EXPECT_EQ(apiName.getName(), "WeldGun_C");
    EXPECT_EQ(a, "WeldGun_C");
    EXPECT_EQ(b, "WeldGun_C");

    // The switch applies to the one function named. Its neighbour reads the same stored name and
    // goes on working.
    hostsimSetFailure("apiObjGetDisplayName");
    // Cleared after the preparations, so that the log holds just the two calls that follow.
    hostsimClearCallLog();
    EXPECT_FALSE(apiObjGetDisplayName(ApiId("gun_2"), a));
    EXPECT_TRUE(apiWmObjGetDisplayName(ApiId("gun_2"), b));
    const auto log = hostsimCallLog();
    // A call that fails through the switch is logged like one that succeeds, so both are here, in
    // call order.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].op, "apiObjGetDisplayName");
    // Arguments are logged as text with quotes around strings, and the quotes are part of the
    // expected value.
    EXPECT_EQ(log[0].args, "\"gun_2\"");
    // An operation that has not been called counts as 0.
    EXPECT_EQ(hostsimCallCount("AppGraphicViewerPickParametersMgr::SetPickLevel"), 0);
}

// A benchmark stops the log; failure switches still answer, and a new scene logs again.
TEST_F(WeldCell, AStoppedCallLogRecordsNothingButFailuresStillAnswer) {
    std::string name;
    hostsimClearCallLog();
    hostsimSetCallLogging(false);
    EXPECT_TRUE(apiObjGetDisplayName(ApiId("gun_2"), name));
    hostsimSetFailure("apiObjGetDisplayName");
    EXPECT_FALSE(apiObjGetDisplayName(ApiId("gun_2"), name));
    // One call succeeded and one failed through the switch, and neither left an entry.
    EXPECT_TRUE(hostsimCallLog().empty());
    // Without this the next call would still fail, as turning the log on does not touch the
    // switches.
    hostsimClearFailures();
    hostsimSetCallLogging(true);
    EXPECT_TRUE(apiObjGetDisplayName(ApiId("gun_2"), name));
    // Three calls have been made but the count is 1: those made while the log was off are not
    // added afterwards.
    EXPECT_EQ(hostsimCallCount("apiObjGetDisplayName"), 1);

    hostsimSetCallLogging(false);
    std::string error;
    ASSERT_TRUE(hostsimLoadScene(WeldCellPath(), error)) << error;
    EXPECT_TRUE(apiObjGetDisplayName(ApiId("gun_2"), name));
    // This is the call just made. The load turned logging on again and dropped the earlier entry,
    // which would otherwise make it 2.
    EXPECT_EQ(hostsimCallCount("apiObjGetDisplayName"), 1);
}

TEST_F(WeldCell, StatesAndOperationTables) {
    // Starts at true so that the false answer must have been written. In this test the return
    // value of such calls tells whether the query worked, and the flag carries the answer.
    bool flag = true;
    ASSERT_TRUE(apiObjGetPersistenceState(ApiId("fixture_tmp"), flag));
    EXPECT_FALSE(flag);
    ASSERT_TRUE(apiGlobalDoesObjectExist(ApiId("wp_3"), flag));
    EXPECT_FALSE(flag);  // exists, not loaded
    ASSERT_TRUE(apiTbmWeldLocationOperationIsProjected(ApiId("wp_1"), flag));
    EXPECT_TRUE(flag);
    // The gun prototype belongs to op_weld itself. Asked about wp_1 alone the answer is no, while
    // the ToAncestor form climbs from wp_1 and finds it.
    EXPECT_TRUE(apiTbmOperationIsResourcePrototypeAssignedOrSimulated(ApiId("op_weld"), ApiId("proto_gun")));
    EXPECT_FALSE(apiTbmOperationIsResourcePrototypeAssignedOrSimulated(ApiId("wp_1"), ApiId("proto_gun")));
    EXPECT_TRUE(apiTbmOperationIsResourcePrototypeAssignedToAncestor(ApiId("wp_1"), ApiId("proto_gun")));
    EXPECT_TRUE(apiTbmOperationIsPartPrototypeAssignedToAncestor(ApiId("wp_1"), ApiId("proto_bracket")));
    // 71 is the type of wp_1. op_weld may take a child of that type, ops may not, and both queries
    // succeed.
    ASSERT_TRUE(apiTbmOperationCanCreateChildOperationOfType(ApiId("op_weld"), ApiObjType(71), flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(apiTbmOperationCanCreateChildOperationOfType(ApiId("ops"), ApiObjType(71), flag));
    EXPECT_FALSE(flag);
    int gun = 0, device = 0;
    ASSERT_TRUE(CQivObjServices::the().getType(ApiId("gun_1"), gun));
    ASSERT_TRUE(CNttPpClassTypesWrapper::the().ClassNameToClassTypeId("PmDevice", device));
    // The object's type and the class looked up by name share one set of ids. Derivation runs one
    // way, so the swapped question must be answered with no.
    EXPECT_TRUE(CNttPpClassTypesWrapper::the().IsDerivedFromClass(gun, device));
    EXPECT_FALSE(CNttPpClassTypesWrapper::the().IsDerivedFromClass(device, gun));
}

TEST_F(WeldCell, WorkingFrameConversionsAreInverse) {
    // The frame is both shifted and turned, so the way back has a rotation to undo as well as an
    // offset.
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 50, -20, 0.1, 0.2, 0.3)));
    const QFTran3D absolute(800, -200, 750, 0.5, -0.1, 2.0);
    QFTran3D relative, back;
    ASSERT_TRUE(appGetLocationRelativeToWorkingFrame(absolute, relative));
    ASSERT_TRUE(appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(relative, back));
    EXPECT_TRUE(back.isClose(absolute, 1e-9));
    // Without this, a pair of functions that returned their input unchanged would pass.
    EXPECT_FALSE(relative.isClose(absolute, 1e-3));
    const QFVec3D point{1, 2, 3};
    QFVec3D rel, abs;
    // Points go through overloads of their own, so they need a round trip of their own.
    ASSERT_TRUE(appGetLocationRelativeToWorkingFrame(point, rel));
    ASSERT_TRUE(appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(rel, abs));
    EXPECT_NEAR(abs.x, 1, 1e-9);
    EXPECT_NEAR(abs.z, 3, 1e-9);
}

TEST_F(WeldCell, VisibleBoxLeavesOutFilteredTypes) {
    QFVec3D low, high;
    ASSERT_TRUE(apiGraphicsObjGetBoundingBox(ApiId("part_1"), low, high));
    EXPECT_EQ(high.x, 2000);  // the dimension counts here
    const ApiObjTypeExcludingFilter filter{ApiObjType::Type(23), ApiObjType::Type(4), ApiObjType::Type(9),
                                           ApiObjType::Type(230)};
    // With the four listed types left out, the upper x falls from 2000 to 900.
    ASSERT_TRUE(apiGraphicsObjGetVisibleBoundingBoxByFilter(ApiId("part_1"), filter, low, high));
    EXPECT_EQ(low, (QFVec3D{700, -300, 750}));
    EXPECT_EQ(high, (QFVec3D{900, -100, 800}));
}

class Recorder : public ApitObjObserverAct {
public:
    std::vector<long> kinds;
    std::function<void()> onNotify;
    bool OnNotification(const ApiId&, ApiObjObserverData& data) override {
        // Recorded before the callback runs, so the list is already up to date if the callback
        // changes the observers.
        kinds.push_back(data.kind());
        if (onNotify) onNotify();
        return true;
    }
};

class FrameWatcher : public ApiDefaultObserverAct {
public:
    int moves = 0;
    // Only this kind of change is overridden; what else arrives is left to the base class.
    bool onType_WM_OBJ_SET_ABS_LOCATION(const ApiId&, const ApiObjObserverData&) override {
        ++moves;
        return true;
    }
};

TEST_F(WeldCell, ObserversAreFoundByIdRemovedWithTheirPointerAndNotifiedInOrder) {
    // The observers are locals registered by address, so the test keeps owning them and they
    // outlive the notifications it causes.
    Recorder first, second;
    const ApiObjObserverId firstId("ZQFrameCombo_observer_ 1"), secondId("ZQFrameCombo_observer_ 2");
    ASSERT_TRUE(apitObjCreateObserver(ApiId("gun_1"), ApitObjObserverCreationData(firstId, &first)));
    ASSERT_TRUE(apitObjCreateObserver(ApiId("gun_1"), ApitObjObserverCreationData(secondId, &second)));
    // An id can be used once per object: a second registration under it is refused even with a
    // different observer.
    EXPECT_FALSE(apitObjCreateObserver(ApiId("gun_1"), ApitObjObserverCreationData(firstId, &second)));

    hostsimRenameObject(ApiId("gun_1"), "WeldGun_A2");
    hostsimChangeObject(ApiId("gun_1"));
    // The rename was reported as 18 and the change as 2, in the order they were made. The deletion
    // further down adds 3.
    EXPECT_EQ(first.kinds, (std::vector<long>{18, 2}));

    // The first observer removes the second while being notified: the second is not called.
    first.onNotify = [&] { apitObjRemoveObserver(ApiId("gun_1"), secondId); };
    // The callback was set after the first two events, so it acts only now. The first observer was
    // registered first and is notified first, in time to remove the second.
    hostsimDeleteObject(ApiId("gun_1"));
    EXPECT_EQ(first.kinds, (std::vector<long>{18, 2, 3}));
    EXPECT_EQ(second.kinds, (std::vector<long>{18, 2}));

    // Ownership stays with this pointer. The removal below hands the address back without deleting
    // the watcher, whose count is read afterwards.
    auto watcher = std::make_unique<FrameWatcher>();
    ApiId frame;
    ASSERT_TRUE(appGetGlobalFrame(frame));
    const ApiObjObserverId watchId("WorkingFrameChangedInCZQFrameEdit7");
    ASSERT_TRUE(apiObjCreateSpecificTypesObserver(frame, ApiBaseObserverCreationData(watchId, watcher.get())));
    hostsimMoveWorkingFrame(QFTran3D(1, 2, 3, 0, 0, 0));
    EXPECT_EQ(watcher->moves, 1);
    ApiBaseObserverAct* found = nullptr;
    ASSERT_TRUE(apitObjGetObserver(frame, watchId, found));
    EXPECT_EQ(found, watcher.get());
    ApiBaseObserverAct* removed = nullptr;
    ASSERT_TRUE(apiObjRemoveSpecificTypesObserver(frame, watchId, removed));
    EXPECT_EQ(removed, watcher.get());
    // The frame moves once more after the removal, and the count has to stay at 1.
    hostsimMoveWorkingFrame(QFTran3D());
    EXPECT_EQ(watcher->moves, 1);
    EXPECT_FALSE(apitObjGetObserver(frame, watchId, found));
}

}  // namespace
