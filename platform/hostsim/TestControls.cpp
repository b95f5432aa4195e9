// The test controls of the simulated host.
#include <fstream>
#include <sstream>
#include "framework/Hresult.h"
#include "Application.h"
#include "FocusManager.h"
#include "FrameHandler.h"
#include "HostState.h"
#include "HostSim.h"
#include "Selection.h"
#include "TApiObj.h"

namespace {

// Turns any exception from f into false, so the controls that use it do not throw into the test.
// It undoes nothing: state changed before the exception stays changed.
template <class F>
bool Guard(F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return false;
    }
}

// The last pick is `id`; the selection is `selection`.
bool Pick(const ApiId& id, bool graphic, const QFVec3D& point, std::vector<ApiId> selection) {
    SelectionFocusManager* focus = SelectionFocusManager::Instance();
    // This check and the creation of the pick come before the selection is replaced, so a pick
    // that cannot be delivered for these reasons leaves the selection alone.
    if (!focus || !focus->Cookie()) return false;
    fw::ObjectPtr<PickInfo> pick;
    if (FAILED(fw::MakeObject<PickInfo>(pick))) return false;
    pick->Init(id, graphic, point);
    // The selection must be in place before Fire, so that a sink calling getCurrentSelection from
    // its handler sees the new one.
    HostState::the().selection = std::move(selection);
    return focus->Fire(pick.get());
}

// The constant true lets callers end with this call; it says nothing about what the observers
// answered.
bool Notify(const ApiId& id, long kind) {
    HostState::the().observers.Notify(id, kind);
    return true;
}

}  // namespace

HostState& HostState::the() {
    static HostState state;
    return state;
}

bool hostsimLoadSceneText(const std::string& json, const std::string& fileName, std::string& error) {
    return Guard([&] {
        // Parsing goes into a local scene, so text that cannot be parsed leaves the running scene
        // and its state as they were.
        Scene scene;
        if (!Scene::Parse(json, fileName, scene, error)) return false;
        // The focus is taken away while the old scene is still in place.
        if (SelectionFocusManager* focus = SelectionFocusManager::Instance()) focus->TakeAway();
        HostState& state = HostState::the();
        state.scene = std::move(scene);
        // Observers and selection belong to the old scene's ids, so they are emptied along with
        // it.
        state.observers.Clear();
        state.selection.clear();
        // The level is read from state.scene because the local scene has just been moved from.
        state.pickLevel = state.scene.pickLevel;
        state.log.Clear();
        // Recording is switched on again even if a test had turned it off, so each loaded scene
        // starts with an empty, running log and no forced failures.
        state.log.SetRecording(true);
        state.log.ClearFailures();
        return true;
    });
}

bool hostsimSetOption(const std::string& name, double value) {
    return Guard([&] {
        // The options are part of the scene, so loading another scene replaces what was set here.
        SceneOptions& o = HostState::the().scene.options;
        const std::pair<const char*, double*> factors[] = {
            {"lengthFactor", &o.lengthFactor}, {"angleFactor", &o.angleFactor}, {"timeFactor", &o.timeFactor}};
        const std::pair<const char*, int*> counts[] = {{"lengthDecimals", &o.lengthDecimals},
                                                       {"angleDecimals", &o.angleDecimals},
                                                       {"timeDecimals", &o.timeDecimals},
                                                       {"massDecimals", &o.massDecimals}};
        const std::pair<const char*, long*> kinds[] = {{"angleUnit", &o.angleUnit}, {"lengthUnit", &o.lengthUnit}};
        for (auto [key, field] : factors)
            if (name == key) return *field = value, true;
        // The value is cut toward zero, not rounded: 2.9 sets 2. A name found in none of the three
        // tables gives false and changes nothing.
        for (auto [key, field] : counts)
            if (name == key) return *field = int(value), true;
        for (auto [key, field] : kinds)
            if (name == key) return *field = long(value), true;
        return false;
    });
}

bool hostsimLoadScene(const std::wstring& path, std::string& error) {
    return Guard([&] {
        // Binary mode passes the bytes to the parser without newline translation.
        std::ifstream in(path.c_str(), std::ios::binary);
        // Cuts two characters in front, and the uses below cut one at the end, which turns text of
        // the form L"a.json" into a.json.
        const std::string name = Describe(path).substr(2, std::string::npos);
        if (!in) {
            error = name.substr(0, name.size() - 1) + ": cannot be read";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        return hostsimLoadSceneText(text.str(), name.substr(0, name.size() - 1), error);
    });
}

void hostsimSetFailure(const std::string& op, bool fail) {
    Guard([&] {
        // The name must match the one the service passes to its host call, for example
        // "apiObjGetAbsLoc".
        HostState::the().log.SetFailure(op, fail);
        return true;
    });
}

void hostsimClearFailures() { HostState::the().log.ClearFailures(); }

std::vector<HostCall> hostsimCallLog() {
    try {
        return HostState::the().log.Calls();
    } catch (...) {
        return {};
    }
}

int hostsimCallCount(const std::string& op) {
    int n = 0;
    // Names are compared whole, so counting "appGetWorkingFrameLocation" leaves out the calls
    // logged with "(vector)".
    for (const auto& call : HostState::the().log.Calls()) n += call.op == op;
    return n;
}

void hostsimClearCallLog() { HostState::the().log.Clear(); }

void hostsimSetCallLogging(bool on) { HostState::the().log.SetRecording(on); }

HRESULT hostsimGetApplication(IHBXApplication** application) { return Application::The(application); }

bool hostsimPick(const ApiId& id) {
    // A pick without a point: hasGraphicInfo is false for it, and the selection becomes this one
    // object.
    return Guard([&] { return Pick(id, false, {}, {id}); });
}
bool hostsimPickPoint(const ApiId& id, const QFVec3D& point) {
    return Guard([&] { return Pick(id, true, point, {id}); });
}
bool hostsimPickSeveral(const std::vector<ApiId>& ids) {
    // The last id is the pick and the whole list the selection. The empty test must come first,
    // since back() on an empty vector is undefined.
    return Guard([&] { return !ids.empty() && Pick(ids.back(), false, {}, ids); });
}

bool hostsimPickNothing() {
    return Guard([] {
        SelectionFocusManager* focus = SelectionFocusManager::Instance();
        // Fires a null pick and leaves the stored selection as it is.
        return focus && focus->Cookie() && focus->Fire(nullptr);
    });
}

bool hostsimTakeFocusAway() {
    return Guard([] {
        SelectionFocusManager* focus = SelectionFocusManager::Instance();
        return focus && focus->TakeAway();
    });
}

DWORD hostsimFocusCookie() {
    SelectionFocusManager* focus = SelectionFocusManager::Instance();
    return focus ? focus->Cookie() : 0;
}

bool hostsimRenameObject(const ApiId& id, const std::string& name) {
    return Guard([&] {
        SceneObject* o = HostState::the().scene.find(id);
        if (!o) return false;
        // The rename comes before the notification, so observers that look the object up find the
        // new name.
        HostState::the().scene.rename(*o, name);
        return Notify(id, ApiObjObserverData::NameChanged);
    });
}

bool hostsimChangeObject(const ApiId& id) {
    // Nothing in the object is altered; only the notification goes out.
    return Guard([&] { return HostState::the().Existing(id) && Notify(id, ApiObjObserverData::Changed); });
}

bool hostsimDeleteObject(const ApiId& id) {
    return Guard([&] {
        SceneObject* o = HostState::the().scene.find(id);
        if (!o) return false;
        // Observers hear of it while the object can still be asked about.
        Notify(id, ApiObjObserverData::Deleted);
        HostState::the().scene.remove(id);
        return true;
    });
}

bool hostsimMoveWorkingFrame(const QFTran3D& location) {
    return Guard([&] {
        const ApiId frame = HostState::the().scene.globalFrame;
        SceneObject* o = HostState::the().scene.find(frame);
        if (!o) return false;
        // Only the frame itself is written here. Other objects keep their absolute locations, so
        // their coordinates relative to the working frame change.
        o->location = location;
        return Notify(frame, ApiObjObserverData::AbsLocationSet);
    });
}

bool hostsimSetPersistent(const ApiId& id, bool persistent) {
    SceneObject* o = HostState::the().scene.find(id);
    if (!o) return false;
    // Sets the flag directly and notifies no observer.
    o->persistent = persistent;
    return true;
}

bool hostsimApproveFrameHandler(IUnknown* frame) {
    return Guard([&] {
        FrameHandlerBase* running = FrameHandlerBase::Running();
        if (running) running->Approve(frame);
        // The result tells that a handler was running, not how it took the frame. The pointer is
        // only tested after the call, not followed.
        return running != nullptr;
    });
}

bool hostsimCancelFrameHandler() {
    return Guard([] {
        FrameHandlerBase* running = FrameHandlerBase::Running();
        if (running) running->Cancel();
        return running != nullptr;
    });
}

GUID hostsimRunningFrameHandler() {
    FrameHandlerBase* running = FrameHandlerBase::Running();
    // GUID_NULL stands for no running handler.
    return running ? running->Clsid() : GUID_NULL;
}

HRESULT hostsimCreateTaskComparable(const ApiId& id, IMORBComparable** comparable) {
    return fw::Guarded([&] { return TaskComparable::Make(id, comparable); });
}
