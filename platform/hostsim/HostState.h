#pragma once
// The simulated host's one state: the scene and everything tests and callers changed.
#include <vector>
#include "CallLog.h"
#include "ObserverRegistry.h"
#include "Scene.h"

class HostState {
public:
    static HostState& the();

    Scene scene;
    CallLog log;
    ObserverRegistry observers;
    std::vector<ApiId> selection;
    int pickLevel = 1;

    // An object of the scene that exists, or null.
    const SceneObject* Existing(const ApiId& id) const {
        const SceneObject* o = scene.find(id);
        return o && o->exists ? o : nullptr;
    }
};

// One host entry point: logs it, answers false when switched to failure, and keeps every
// C++ exception inside the DLL.
template <class F, class... Args>
bool HostCallOf(const char* op, F&& body, const Args&... args) noexcept {
    try {
        if (HostState::the().log.Enter(op, args...)) return false;
        return body();
    } catch (...) {
        return false;
    }
}

// The same for a question about one existing object.
template <class F, class... Args>
bool HostCallOn(const char* op, const ApiId& id, F&& body, const Args&... args) noexcept {
    return HostCallOf(
        op,
        [&] {
            const SceneObject* o = HostState::the().Existing(id);
            return o && body(*o);
        },
        id, args...);
}

// The same for COM methods: E_FAIL when switched to failure, E_OUTOFMEMORY/E_UNEXPECTED
// for exceptions.
template <class F, class... Args>
HRESULT HostMethodOf(const char* op, F&& body, const Args&... args) noexcept {
    try {
        if (HostState::the().log.Enter(op, args...)) return E_FAIL;
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
