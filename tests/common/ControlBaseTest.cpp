// The control base's pick-level save and restore against the simulated host's pick-level
// manager (its call log shows what was read and set), and the object observer's forwarding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostServices.h"
#include "HostSim.h"
#include "common/CZQControlBase.h"
#include "common/CZQObserver.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The control base with its levels in view.
class Control : public CZQControlBase {
public:
    long Saved() const { return savedPickLevel; }
    void SetSaved(long level) { savedPickLevel = level; }
};

constexpr char kGet[] = "AppGraphicViewerPickParametersMgr::GetPickLevel";
constexpr char kSet[] = "AppGraphicViewerPickParametersMgr::SetPickLevel";

// The pick-level calls of the log since the last look, as "get" and "set <host level>".
std::vector<std::string> TakePickCalls() {
    // Clearing the log at the end makes each look start afresh: an expectation covers only the
    // calls made since the previous one. Calls of other operations are dropped.
    std::vector<std::string> calls;
    for (const HostCall& c : hostsimCallLog()) {
        if (c.op == kGet) calls.push_back("get");
        if (c.op == kSet) calls.push_back("set " + c.args);
    }
    hostsimClearCallLog();
    return calls;
}

// Setting the level is itself logged, so the log is cleared to keep the test's own call out of the
// expectations. ViewerLevel does the same for its read, which is why it must come after
// TakePickCalls, not before.
void SetViewerLevel(int hostLevel) {
    AppGraphicViewerPickParametersMgr::the().SetPickLevel(static_cast<eAppGVPickLevel>(hostLevel));
    hostsimClearCallLog();
}

int ViewerLevel() {
    const int level = AppGraphicViewerPickParametersMgr::the().GetPickLevel();
    hostsimClearCallLog();
    return level;
}

// Two numberings meet here. The viewer fields and the "set" texts use host levels; the command and
// the saved level use the control's own. Control levels 1, 2 and 3 stand for host levels 1, 0 and
// 2, so a viewer at host 0 is saved as 2 and command 3 is sent as "set 2".
struct PickCase {
    const char* name;
    int viewerHostLevel;
    long command;
    std::vector<std::string> onApply;
    long savedAfterApply;
    std::vector<std::string> onRestore;
    int viewerAfterRestore;
};

TEST(CZQControlBase, ApplyAndRestoreCommandedLevel) {
    // In the fourth case host level 7 has no counterpart and is saved as 1, so the restore sets 1
    // and the viewer does not return to 7. In the last, command 9 is sent as 1 although the viewer
    // already stands there, and since something was applied, the restore sets it too.
    const PickCase cases[] = {
        {"same level: nothing set", 1, 1, {"get"}, 1, {}, 1},
        {"host 0, command 3", 0, 3, {"get", "set 2"}, 2, {"set 0"}, 0},
        {"host 2, command 1", 2, 1, {"get", "set 1"}, 3, {"set 2"}, 2},
        {"host level outside the table reads as 1", 7, 2, {"get", "set 0"}, 1, {"set 1"}, 1},
        {"command out of range is sent as 1", 1, 9, {"get", "set 1"}, 1, {"set 1"}, 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetViewerLevel(c.viewerHostLevel);
        Control control;
        ASSERT_EQ(control.put_commandPickLevel(c.command), S_OK);
        control.ApplyCommandPickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAreArray(c.onApply));
        EXPECT_EQ(control.Saved(), c.savedAfterApply);
        control.RestorePickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAreArray(c.onRestore));
        EXPECT_EQ(ViewerLevel(), c.viewerAfterRestore);
    }
}

TEST(CZQControlBase, WithoutCommandOrBeforeApplyNothingIsTouched) {
    SetViewerLevel(0);
    Control control;
    control.RestorePickLevel();  // before any apply
    EXPECT_THAT(TakePickCalls(), ElementsAre());

    // A recognisable value: had the apply read the viewer at host level 0, it would have replaced
    // the 3 with 2.
    control.SetSaved(3);
    control.ApplyCommandPickLevel();  // command 0
    EXPECT_THAT(TakePickCalls(), ElementsAre());
    EXPECT_EQ(control.Saved(), 3);
}

TEST(CZQControlBase, RepeatedStartKeepsTheViewersOwnLevel) {
    SetViewerLevel(0);
    Control control;
    ASSERT_EQ(control.put_commandPickLevel(3), S_OK);
    control.ApplyCommandPickLevel();
    // Sets the level again but must not read it: the viewer now stands at the command's host level
    // 2, which would be saved as 3, and the restore would then leave it there instead of returning
    // it to 0.
    control.ApplyCommandPickLevel();  // a second setFocus while picking
    EXPECT_THAT(TakePickCalls(), ElementsAre("get", "set 2", "set 2"));
    EXPECT_EQ(control.Saved(), 2);
    control.RestorePickLevel();
    EXPECT_THAT(TakePickCalls(), ElementsAre("set 0"));
    EXPECT_EQ(ViewerLevel(), 0);

    // Restored once: a second restore leaves the viewers alone, and the next pick reads anew.
    control.RestorePickLevel();
    EXPECT_THAT(TakePickCalls(), ElementsAre());
    // A level different from the first one shows that the saved value is read anew: host 1 is
    // saved as 1, where the old value was 2.
    SetViewerLevel(1);
    control.ApplyCommandPickLevel();
    EXPECT_THAT(TakePickCalls(), ElementsAre("get", "set 2"));
    EXPECT_EQ(control.Saved(), 1);
}

TEST(CZQControlBase, WhatWasAppliedIsWhatIsRestored) {
    {
        SCOPED_TRACE("a start that applied nothing reads the viewers again at the next");
        SetViewerLevel(1);
        Control control;
        ASSERT_EQ(control.put_commandPickLevel(1), S_OK);
        control.ApplyCommandPickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAre("get"));
        SetViewerLevel(0);  // the user changes the viewers' level meanwhile
        // The first apply found the viewer already at the commanded level and set nothing, so its
        // reading must not be kept. With the stale 1 the restore would send "set 1" and undo the
        // user's change to 0.
        control.ApplyCommandPickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAre("get", "set 1"));
        control.RestorePickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAre("set 0"));
    }
    {
        SCOPED_TRACE("a command changed to the saved level before the restore");
        SetViewerLevel(1);
        Control control;
        ASSERT_EQ(control.put_commandPickLevel(3), S_OK);
        control.ApplyCommandPickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAre("get", "set 2"));
        // The command now equals the saved level. A restore that compared the two would see
        // nothing to do and leave the viewer at host level 2; it has to go by what was applied.
        ASSERT_EQ(control.put_commandPickLevel(1), S_OK);
        control.RestorePickLevel();
        EXPECT_THAT(TakePickCalls(), ElementsAre("set 1"));
        EXPECT_EQ(ViewerLevel(), 1);
    }
}

TEST(CZQControlBase, CommandPickLevelProperty) {
    Control control;
    long level = -1;
    EXPECT_EQ(control.get_commandPickLevel(&level), S_OK);
    EXPECT_EQ(level, 0);
    // The property keeps an out-of-range value as given and returns it unchanged; the replacement
    // by 1 happens only when the level is sent to the viewers.
    EXPECT_EQ(control.put_commandPickLevel(-42), S_OK);
    EXPECT_EQ(control.get_commandPickLevel(&level), S_OK);
    EXPECT_EQ(level, -42);
    EXPECT_EQ(control.get_commandPickLevel(nullptr), E_POINTER);
}

class Recorder : public CZQObjectObserver {
public:
    std::vector<std::string> calls;
    void OnObjectChanged(const ApiId& id) override { calls.push_back("changed " + id.id()); }
    void OnObjectDeleted(const ApiId& id) override { calls.push_back("deleted " + id.id()); }
    void OnObjectRenamed(const ApiId& id) override { calls.push_back("renamed " + id.id()); }
    void OnWorkingFrameChanged() override { calls.push_back("working frame"); }
};

TEST(CZQObserver, ForwardsChangedDeletedRenamedOnly) {
    Recorder client;
    CZQObserver observer(&client);
    const ApiId id("frame_1");
    // Kinds 2, 3 and 18 reach the client as changed, deleted and renamed, in that order. Kinds 5
    // and 11 reach none of its methods, yet notify still returns true for them.
    for (const long kind : {2L, 3L, 18L, 5L, 11L}) {
        ApiObjObserverData data(kind);
        // Through the host's own entry, as the host calls it.
        EXPECT_TRUE(observer.notify(id, data)) << kind;
    }
    EXPECT_THAT(client.calls, ElementsAre("changed frame_1", "deleted frame_1", "renamed frame_1"));

    // Without a client even a kind that is otherwise forwarded, here 18, is accepted and simply
    // goes nowhere.
    CZQObserver orphan(nullptr);
    ApiObjObserverData renamed(18);
    EXPECT_TRUE(orphan.notify(id, renamed));
}

}  // namespace
