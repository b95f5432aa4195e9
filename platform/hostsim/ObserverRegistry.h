#pragma once
// Observers registered on objects, by (object, observer id), in registration order.
#include <vector>
#include "ApiObserver.h"

class ObserverRegistry {
public:
    bool Add(const ApiId& object, const ApiObjObserverId& id, ApiBaseObserverAct* observer);
    ApiBaseObserverAct* Find(const ApiId& object, const ApiObjObserverId& id) const;
    // The removed observer (not deleted), or null.
    ApiBaseObserverAct* Remove(const ApiId& object, const ApiObjObserverId& id);
    // Calls every observer of `object`; one removed by an earlier observer's call is skipped.
    void Notify(const ApiId& object, long kind);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        ApiId object;
        ApiObjObserverId id;
        ApiBaseObserverAct* observer;
    };
    std::vector<Entry> entries_;
};
