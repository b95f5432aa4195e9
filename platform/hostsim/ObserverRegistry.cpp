/*
 * Keeps a flat list of observer pointers and calls those of one object on request. Add refuses a
 * second entry for the same (object, id), so the linear searches of Find and Remove have at most
 * one match. The list is not an owner: taking an entry out leaves the observer itself alone.
 */
#include "ObserverRegistry.h"

#include <algorithm>

bool ObserverRegistry::Add(const ApiId& object, const ApiObjObserverId& id, ApiBaseObserverAct* observer) {
    if (!observer || object.isNull() || Find(object, id)) return false;
    entries_.push_back({object, id, observer});
    return true;
}

ApiBaseObserverAct* ObserverRegistry::Find(const ApiId& object, const ApiObjObserverId& id) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.object == object && e.id == id; });
    return it == entries_.end() ? nullptr : it->observer;
}

ApiBaseObserverAct* ObserverRegistry::Remove(const ApiId& object, const ApiObjObserverId& id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.object == object && e.id == id; });
    if (it == entries_.end()) return nullptr;
    ApiBaseObserverAct* observer = it->observer;
    entries_.erase(it);
    return observer;
}

void ObserverRegistry::Notify(const ApiId& object, long kind) {
    // Observers may add or remove entries while they are called, which would invalidate iterators
    // into entries_, so the round runs over a copy. One added meanwhile waits for the next Notify.
    std::vector<Entry> targets;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(targets),
                 [&](const Entry& e) { return e.object == object; });
    for (const Entry& target : targets) {
        // The observer may have been removed (and deleted) by one called before it.
        if (Find(target.object, target.id) != target.observer) continue;
        ApiObjObserverData data(kind);
        target.observer->notify(target.object, data);
    }
}
