// The transforms the frame objects give on the weld cell, and what a failing host call leaves.
#include <numbers>

#include "FrameTestSupport.h"

namespace {

using zqtest::EqualsMatrix;
using zqtest::FrameOf;
using zqtest::LocationOf;
using zqtest::ReadArray;
using zqtest::Reference;
using zqtest::ToMatrix;
using zqtest::Untouched;

constexpr double kPi = std::numbers::pi;

class WorkingFrame : public zqtest::FrameTest {};

// One frame object serves all the reads, so a transform kept from the first read would fail after
// the move.
TEST_F(WorkingFrame, FollowsTheHostsWorkingFrame) {
    auto frame = Make(CLSID_CoZQWorkingFrame);
    EXPECT_EQ(FrameOf(frame.get()).hr, S_OK);
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(QFTran3D()));

    // Turned about all three axes and shifted along each, so that swapped angles or a transposed
    // matrix cannot match by luck.
    const QFTran3D moved(100, -50, 20, 0.1, -0.2, kPi / 3);
    ASSERT_TRUE(hostsimMoveWorkingFrame(moved));
    const auto read = FrameOf(frame.get());
    EXPECT_EQ(read.hr, S_OK);
    EXPECT_THAT(read.values, EqualsMatrix(moved));

    hostsimSetFailure("appGetWorkingFrameLocation");
    EXPECT_EQ(FrameOf(frame.get()).hr, E_FAIL);
    // Each FrameOf starts with a fresh array of 42.0, so equality here means that the failing call
    // wrote none of the 16 elements.
    EXPECT_EQ(FrameOf(frame.get()).values, Untouched());
}

class SelfFrame : public zqtest::FrameTest {
protected:
    // Created while the fixture is constructed: after SetUpTestSuite has initialised COM, but
    // before SetUp runs. Each test gets a new frame without an object.
    fw::ComPtr<IZQFrameObject> frame = Make<IZQFrameObject>(CLSID_CoZQSelfFrame);
};

TEST_F(SelfFrame, IsTheObjectsOwnLocation) {
    struct Case {
        const char* id;
        QFTran3D expected;
    };
    // The cases cover no rotation and a turn about each axis in turn: yaw for part_2, pitch for
    // gun_1, roll for wp_1.
    const Case cases[] = {
        {"part_2", QFTran3D(800, 200, 750, 0, 0, kPi)},  // yawed by 180 degrees
        {"part_1", QFTran3D(800, -200, 750, 0, 0, 0)},
        {"gun_1", QFTran3D(450, 0, 1500, 0, kPi / 2, 0)},
        {"wp_1", QFTran3D(780, -200, 800, kPi, 0, 0)},
    };
    for (const auto& c : cases) {
        // The same frame takes one object after another, so each SetObject must fully replace the
        // one before.
        ASSERT_EQ(frame->SetObject(Reference(c.id).get()), S_OK) << c.id;
        const auto read = FrameOf(frame.get());
        EXPECT_EQ(read.hr, S_OK) << c.id;
        EXPECT_THAT(read.values, EqualsMatrix(c.expected)) << c.id;
        // Checked against fixed numbers and against the host's own answer: the first catches a
        // wrong scene or convention, the second a frame that differs from the host.
        EXPECT_THAT(read.values, EqualsMatrix(LocationOf(c.id))) << c.id;
    }
}

TEST_F(SelfFrame, FailsWithoutALocationAndWritesNothing) {
    EXPECT_EQ(FrameOf(frame.get()).hr, E_FAIL) << "no object set";
    EXPECT_EQ(FrameOf(frame.get()).values, Untouched());

    ASSERT_EQ(frame->SetObject(Reference("part_2").get()), S_OK);
    hostsimSetFailure("apiObjGetAbsLoc");
    EXPECT_EQ(FrameOf(frame.get()).hr, E_FAIL);
    EXPECT_EQ(FrameOf(frame.get()).values, Untouched());
    // Cleared before the deletion, so that the next failure can only come from the missing object.
    hostsimClearFailures();

    ASSERT_TRUE(hostsimDeleteObject(ApiId("part_2")));
    EXPECT_EQ(FrameOf(frame.get()).hr, E_FAIL) << "object vanished";
    EXPECT_EQ(FrameOf(frame.get()).values, Untouched());
}

class GeometricCenterFrame : public zqtest::FrameTest {
protected:
    fw::ComPtr<ICoZQGeometricCenterFrame> frame = Make<ICoZQGeometricCenterFrame>(CLSID_CoZQGeometricCenterFrame);

    // The member is held by its own interface, and SetObject belongs to IZQFrameObject, so the
    // object is queried for it. A failing ASSERT leaves only this helper; the calling test goes
    // on.
    void SetObject(const char* id) {
        auto object = frame.try_query<IZQFrameObject>();
        ASSERT_TRUE(object);
        ASSERT_EQ(object->SetObject(Reference(id).get()), S_OK) << id;
    }
};

TEST_F(GeometricCenterFrame, CentresTheObjectsRotationOnItsBox) {
    // part_1's box (700,-300,750)-(900,-100,800); with its dimension dim_1 the union is
    // (0,-300,0)-(2000,2000,2000). Only ExcludeIrrelevantObjects(1) leaves the dimension out.
    const QFVec3D withDimension{1000, 850, 1000};
    // The centres are the midpoints of the boxes above. For the part: (700 + 900) / 2 = 800, (-300
    // - 100) / 2 = -200, (750 + 800) / 2 = 775. For the union: (0 + 2000) / 2 = 1000, (-300 +
    // 2000) / 2 = 850 and again 1000.
    const QFVec3D partOnly{800, -200, 775};
    struct Case {
        std::vector<long> excludeCalls;
        QFVec3D centre;
    };
    // Only the last call counts: 1 then 0 brings the dimension back, -1 then 1 leaves it out. No
    // call at all behaves like 0.
    const Case cases[] = {
        {{}, withDimension},     {{1}, partOnly},       {{0}, withDimension},
        {{2}, withDimension},    {{-1}, withDimension},  // VARIANT_TRUE from a script
        {{1, 0}, withDimension}, {{-1, 1}, partOnly},
    };
    for (const auto& c : cases) {
        // A new object per case, since the flag stays on the frame; the case without calls would
        // otherwise inherit the flag of an earlier one.
        frame = Make<ICoZQGeometricCenterFrame>(CLSID_CoZQGeometricCenterFrame);
        SetObject("part_1");
        for (long flag : c.excludeCalls) EXPECT_EQ(frame->ExcludeIrrelevantObjects(flag), S_OK);
        const auto read = FrameOf(frame.get());
        EXPECT_EQ(read.hr, S_OK) << ::testing::PrintToString(c.excludeCalls);
        EXPECT_THAT(read.values, EqualsMatrix(QFTran3D(c.centre, QFVec3D{})))
            << ::testing::PrintToString(c.excludeCalls);
    }

    // The rotation is the object's own: part_2 is yawed by 180 degrees.
    SetObject("part_2");
    // The frame is the one from the last case, so irrelevant objects are still excluded. The
    // origin is the box centre at height 775, not the part's own origin at 750.
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(QFTran3D(800, 200, 775, 0, 0, kPi)));
}

TEST_F(GeometricCenterFrame, FailsOnEveryFailingHostStepAndWritesNothing) {
    EXPECT_EQ(FrameOf(frame.get()).hr, E_FAIL) << "no object set";
    EXPECT_EQ(FrameOf(frame.get()).values, Untouched());

    struct Case {
        const char* failing;
        long exclude;
    };
    // The flag decides which box function the frame uses, so each of the two is failed under the
    // flag that reaches it. The other steps are needed under either flag and are tried with one.
    const Case cases[] = {
        {"apiObjGetAbsLoc", 0},
        {"apitMathGetRPYFrame", 0},
        {"apiGraphicsObjGetBoundingBox", 0},
        {"apiGraphicsObjGetVisibleBoundingBoxByFilter", 1},
        {"apitMathMakeRPYFrame", 1},
    };
    SetObject("part_1");
    for (const auto& c : cases) {
        ASSERT_EQ(frame->ExcludeIrrelevantObjects(c.exclude), S_OK);
        hostsimSetFailure(c.failing);
        const auto read = FrameOf(frame.get());
        EXPECT_EQ(read.hr, E_FAIL) << c.failing;
        EXPECT_EQ(read.values, Untouched()) << c.failing;
        hostsimClearFailures();
        // The same frame works again once the host does: a failed read neither loses the object
        // nor leaves an error behind.
        EXPECT_EQ(FrameOf(frame.get()).hr, S_OK) << c.failing;
    }

    // An object without a box, under which nothing has one.
    SetObject("frame_table");
    EXPECT_EQ(FrameOf(frame.get()).hr, E_FAIL);
}

class LocatorFrame : public zqtest::FrameTest {
protected:
    fw::ComPtr<IZQFrameLocator> frame = Make<IZQFrameLocator>(CLSID_CoZQLocatorFrame);

    // Reads through GetLocator, where FrameOf reads through GetFrame, so that a test can compare
    // both ways out of the same object.
    zqtest::FrameRead Locator() {
        return ReadArray([&](CARRAY* out) { return frame->GetLocator(out); });
    }
};

TEST_F(LocatorFrame, GivesBackWhatItWasGiven) {
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(QFTran3D())) << "never set: identity";

    // Any 16 values, not only a rigid frame, come back value for value.
    zqtest::Matrix values;
    // Runs from -3 to 4.5 in halves, which a double holds exactly. The last row becomes 3, 3.5, 4,
    // 4.5 instead of 0, 0, 0, 1, so code that rebuilt a rigid transform would change it.
    for (int i = 0; i < 16; ++i) values[i] = 0.5 * i - 3;
    ASSERT_EQ(frame->SetLocator(values.data()), S_OK);
    EXPECT_EQ(FrameOf(frame.get()).values, values);
    EXPECT_EQ(Locator().hr, S_OK);
    EXPECT_EQ(Locator().values, values);

    const QFTran3D t(10, 20, 30, 0.3, 0.2, 0.1);
    ASSERT_EQ(frame->SetLocator(ToMatrix(t).data()), S_OK);
    // Compared exactly, unlike EqualsMatrix with its tolerance: the values must be stored and not
    // converted to angles and back.
    EXPECT_EQ(FrameOf(frame.get()).values, ToMatrix(t));
}

class SelfRelativeFrame : public zqtest::FrameTest {
protected:
    fw::ComPtr<IZQFrameObject> frame = Make<IZQFrameObject>(CLSID_CoZQSelfRelativeFrame);
    // A second interface of the same object. It is declared after the frame because members are
    // initialised in order of declaration.
    fw::ComPtr<IZQFrameLocator> locator = frame.try_query<IZQFrameLocator>();

    const QFTran3D L{900, -150, 820, kPi, 0, kPi / 4};

    // part_1 turned by 90 degrees about Z and moved.
    void MovePart1() {
        // Reloads the whole scene with one text changed, the angles being in degrees. The frame
        // object is not told; it has to find part_1 again in the new scene. If the searched text
        // is not in the scene file, the helper fails the test.
        LoadEditedWeldCell(R"("at": [800, -200, 750], "box")", R"("at": [1000, 50, 700], "rpy": [0, 0, 90], "box")");
    }
};

TEST_F(SelfRelativeFrame, MovesWithItsObject) {
    ASSERT_EQ(frame->SetObject(Reference("part_1").get()), S_OK);
    ASSERT_EQ(locator->SetLocator(ToMatrix(L).data()), S_OK);
    const QFTran3D before = LocationOf("part_1");
    EXPECT_EQ(FrameOf(frame.get()).hr, S_OK);
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(L)) << "object still in place";

    MovePart1();
    const QFTran3D after = LocationOf("part_1");
    // Guards the test itself: had the part not moved, the expected frame would equal L and prove
    // nothing.
    ASSERT_FALSE(after.isClose(before));
    // The place relative to the part is before.inverse() * L, here offset (100, 50, 70). After the
    // quarter turn that offset is (-50, 100, 70), and from the new origin (1000, 50, 700) the
    // frame stands at (950, 150, 770).
    const QFTran3D expected = after * before.inverse() * L;
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(expected));
    // GetLocator also gives the present place and not the matrix once passed to SetLocator.
    EXPECT_THAT(ReadArray([&](CARRAY* out) { return locator->GetLocator(out); }).values, EqualsMatrix(expected));
}

TEST_F(SelfRelativeFrame, KeepsTheRelativePlaceOnANewObject) {
    ASSERT_EQ(frame->SetObject(Reference("part_1").get()), S_OK);
    ASSERT_EQ(locator->SetLocator(ToMatrix(L).data()), S_OK);
    ASSERT_EQ(frame->SetObject(Reference("part_2").get()), S_OK);
    // Changing the object keeps the relative transform and not the absolute place. The offset
    // (100, 50, 70) from part_1 becomes (-100, -50, 70) on the half-turned part_2, which puts the
    // frame at (700, 150, 820).
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(LocationOf("part_2") * LocationOf("part_1").inverse() * L));
}

TEST_F(SelfRelativeFrame, StandsOnTheIdentityWithoutAnObjectLocation) {
    // No object: the locator is kept as it is.
    ASSERT_EQ(locator->SetLocator(ToMatrix(L).data()), S_OK);
    EXPECT_EQ(FrameOf(frame.get()).hr, S_OK);
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(L));

    // Set on part_1, then part_1 vanishes: the relative transform on the identity.
    ASSERT_EQ(frame->SetObject(Reference("part_1").get()), S_OK);
    ASSERT_EQ(locator->SetLocator(ToMatrix(L).data()), S_OK);
    // Has to be computed before the deletion, because part_1 has no location to ask for
    // afterwards.
    const QFTran3D relative = LocationOf("part_1").inverse() * L;
    ASSERT_TRUE(hostsimDeleteObject(ApiId("part_1")));
    EXPECT_EQ(FrameOf(frame.get()).hr, S_OK);
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(relative));

    // The host gives no location: the same.
    ASSERT_EQ(frame->SetObject(Reference("part_2").get()), S_OK);
    // Switched on only after part_2 is set. The relative transform is still the one made on
    // part_1, because setting another object does not recompute it.
    hostsimSetFailure("apiObjGetAbsLoc");
    EXPECT_THAT(FrameOf(frame.get()).values, EqualsMatrix(relative));
}

}  // namespace
