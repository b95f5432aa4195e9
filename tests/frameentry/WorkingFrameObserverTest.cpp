// Working-frame observers registered by controls on the host's global frame: one call per
// move to every registered control, removal by each control of its own only, and what
// remains when the host refuses a registration or a removal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "HostObjectModel.h"
#include "HostServices.h"
#include "HostSim.h"
#include "HostTestScene.h"
#include "framework/UniqueAny.h"
#include "frames/CZQWorkingFrameRegistration.h"

namespace {

constexpr char kRemove[] = "apiObjRemoveSpecificTypesObserver";

// A control's observer part, counting working-frame moves.
class Client : public CZQObjectObserver {
public:
    void OnObjectChanged(const ApiId&) override {}
    void OnObjectDeleted(const ApiId&) override {}
    void OnObjectRenamed(const ApiId&) override {}
    void OnWorkingFrameChanged() override { ++moves; }
    int moves = 0;
};

// A control: its window (whose handle makes the id text), its observer part and its
// registration.
struct Control {
    Control() : window(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
    bool Register(const char* prefix = CZQWorkingFrameRegistration::kFrameEditPrefix) {
        return registration.Register(&client, prefix, window.get(), true);
    }
    std::string IdText(const char* prefix = CZQWorkingFrameRegistration::kFrameEditPrefix) const {
        return prefix + std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(window.get())));
    }
    fw::UniqueWindow window;
    Client client;
    CZQWorkingFrameRegistration registration;
};

class WorkingFrameObserver : public WeldCell {
protected:
    void SetUp() override {
        WeldCell::SetUp();
        hostsimClearFailures();
        ASSERT_TRUE(appGetGlobalFrame(frame));
    }
    void TearDown() override { hostsimClearFailures(); }

    static void Move(double x) { ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(x, 0, 0, 0, 0, 0))); }
    bool HostHolds(const std::string& idText) const {
        ApiBaseObserverAct* observer = nullptr;
        return apitObjGetObserver(frame, ApiObjObserverId(idText), observer) && observer;
    }

    ApiId frame;
};

TEST_F(WorkingFrameObserver, EveryRegisteredControlHearsEachMoveOnceAndRemovesOnlyItsOwn) {
    Control edit, combo, grid;
    ASSERT_TRUE(edit.Register());
    ASSERT_TRUE(combo.Register());
    ASSERT_TRUE(grid.Register(CZQWorkingFrameRegistration::kFrameComboPrefix));
    EXPECT_TRUE(HostHolds(edit.IdText()));
    EXPECT_TRUE(HostHolds(combo.IdText()));
    EXPECT_TRUE(HostHolds(grid.IdText(CZQWorkingFrameRegistration::kFrameComboPrefix)));

    Move(100);
    Move(200);
    EXPECT_EQ(edit.client.moves, 2);
    EXPECT_EQ(combo.client.moves, 2);
    EXPECT_EQ(grid.client.moves, 2);

    EXPECT_TRUE(edit.registration.Remove());
    EXPECT_FALSE(edit.registration.IsRegistered());
    EXPECT_FALSE(HostHolds(edit.IdText()));
    EXPECT_TRUE(HostHolds(combo.IdText()));
    Move(300);
    EXPECT_EQ(edit.client.moves, 2);
    EXPECT_EQ(combo.client.moves, 3);
    EXPECT_EQ(grid.client.moves, 3);
    EXPECT_TRUE(edit.registration.Remove());  // nothing held: nothing to do
}

TEST_F(WorkingFrameObserver, RemovalWorksAfterTheGlobalFrameWasDeleted) {
    Control control;
    ASSERT_TRUE(control.Register());
    ASSERT_TRUE(hostsimDeleteObject(frame));
    ASSERT_FALSE(appGetGlobalFrame(frame));
    hostsimClearCallLog();
    EXPECT_TRUE(control.registration.Remove());
    EXPECT_FALSE(control.registration.IsRegistered());
    EXPECT_EQ(hostsimCallCount(kRemove), 1);
}

TEST_F(WorkingFrameObserver, RefusedRegistrationLeavesNothingRegistered) {
    Control first;
    ASSERT_TRUE(first.Register());
    // The same window and prefix: the host refuses an id text it already holds.
    CZQWorkingFrameRegistration again;
    Client other;
    EXPECT_FALSE(again.Register(&other, CZQWorkingFrameRegistration::kFrameEditPrefix, first.window.get(), true));
    EXPECT_FALSE(again.IsRegistered());
    Move(100);
    EXPECT_EQ(first.client.moves, 1);
    EXPECT_EQ(other.moves, 0);
    hostsimClearCallLog();
    EXPECT_TRUE(again.Remove());  // holds nothing, so asks the host nothing
    EXPECT_EQ(hostsimCallCount(kRemove), 0);
    EXPECT_TRUE(HostHolds(first.IdText()));  // the first registration is untouched

    hostsimSetFailure("apiObjCreateSpecificTypesObserver");
    Control refused;
    EXPECT_FALSE(refused.Register());
    EXPECT_FALSE(refused.registration.IsRegistered());
    EXPECT_FALSE(HostHolds(refused.IdText()));

    hostsimClearFailures();
    hostsimSetFailure("appGetGlobalFrame");
    Control noFrame;
    EXPECT_FALSE(noFrame.Register());
    EXPECT_FALSE(noFrame.registration.IsRegistered());
    hostsimClearFailures();
    EXPECT_FALSE(HostHolds(noFrame.IdText()));
}

TEST_F(WorkingFrameObserver, ObserverTheHostKeepsNoLongerReachesItsControl) {
    Control control;
    ASSERT_TRUE(control.Register());
    hostsimSetFailure(kRemove);
    EXPECT_FALSE(control.registration.Remove());
    EXPECT_TRUE(control.registration.IsRegistered());  // the flag stays set
    Move(100);
    EXPECT_EQ(control.client.moves, 0);

    // A later removal the host accepts still deletes it.
    hostsimClearFailures();
    EXPECT_TRUE(control.registration.Remove());
    EXPECT_FALSE(HostHolds(control.IdText()));
}

TEST_F(WorkingFrameObserver, ControlGoneWhileTheHostKeepsItsObserver) {
    std::string idText;
    {
        auto control = std::make_unique<Control>();
        ASSERT_TRUE(control->Register());
        idText = control->IdText();
        hostsimSetFailure(kRemove);
        EXPECT_FALSE(control->registration.Remove());
    }  // the control, its client and its registration are gone
    EXPECT_TRUE(HostHolds(idText));
    Move(100);  // reaches the detached observer only
    hostsimClearFailures();
}

}  // namespace
