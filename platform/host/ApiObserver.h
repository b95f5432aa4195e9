#pragma once
#include <string>
#include "ApiId.h"
#include "HostExport.h"

// The name an observer is registered under on one object.
class ApiObjObserverId {
public:
    ApiObjObserverId() = default;
    explicit ApiObjObserverId(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    friend bool operator==(const ApiObjObserverId&, const ApiObjObserverId&) = default;

private:
    std::string text_;
};

// What happened to an observed object.
class ApiObjObserverData {
public:
    enum Kind : long {
        Changed = 2,
        Deleted = 3,
        AbsLocationSet = 11,
        NameChanged = 18,
    };
    explicit ApiObjObserverData(long kind) : kind_(kind) {}
    long kind() const { return kind_; }

private:
    long kind_;
};

// Observers are the caller's: the host keeps a pointer while one is registered and
// calls it synchronously; removing one never deletes it.
class HOST_API ApiBaseObserverAct {
public:
    virtual ~ApiBaseObserverAct();
    virtual bool init();
    virtual bool unInit();
    // The host's entry for every notification of the observed object.
    virtual bool notify(const ApiId& id, ApiObjObserverData& data) = 0;
};

// One handler per notification kind; each answers true unless overridden.
class HOST_API ApiDefaultObserverAct : public ApiBaseObserverAct {
public:
    bool notify(const ApiId& id, ApiObjObserverData& data) override;

    virtual bool onType_WM_OBJ_CHANGED(const ApiId& id, const ApiObjObserverData& data);
    virtual bool onType_WM_OBJ_DELETED(const ApiId& id, const ApiObjObserverData& data);
    virtual bool onType_WM_OBJ_NAME_CHANGED(const ApiId& id, const ApiObjObserverData& data);
    virtual bool onType_WM_OBJ_SET_ABS_LOCATION(const ApiId& id, const ApiObjObserverData& data);
};

// An object observer: after the per-kind handler, every notification reaches OnNotification.
class HOST_API ApitObjObserverAct : public ApiDefaultObserverAct {
public:
    bool notify(const ApiId& id, ApiObjObserverData& data) override;
    virtual bool OnNotification(const ApiId& id, ApiObjObserverData& data);
};

struct ApitObjObserverCreationData {
    ApitObjObserverCreationData(ApiObjObserverId observerId, ApitObjObserverAct* observer)
        : observerId(std::move(observerId)), observer(observer) {}
    ApiObjObserverId observerId;
    ApitObjObserverAct* observer;
};

struct ApiBaseObserverCreationData {
    ApiBaseObserverCreationData(ApiObjObserverId observerId, ApiBaseObserverAct* observer)
        : observerId(std::move(observerId)), observer(observer) {}
    ApiObjObserverId observerId;
    ApiBaseObserverAct* observer;
};
