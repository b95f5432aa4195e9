#pragma once
// Receiver of host object notifications (forwarded by CZQObserver) and of working-frame
// changes (CZQWorkingFrameObserver).
#include "ApiId.h"

class CZQObjectObserver {
public:
    virtual ~CZQObjectObserver() = default;
    virtual void OnObjectChanged(const ApiId& id) = 0;
    virtual void OnObjectDeleted(const ApiId& id) = 0;
    virtual void OnObjectRenamed(const ApiId& id) = 0;
    virtual void OnWorkingFrameChanged() = 0;
};
