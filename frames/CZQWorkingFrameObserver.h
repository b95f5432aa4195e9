#pragma once
// The host observer a control registers on the global frame: when the working frame's
// absolute location is set, it tells its client.
#include "ApiObserver.h"
#include "common/CZQObjectObserver.h"

class CZQWorkingFrameObserver : public ApiDefaultObserverAct {
public:
    explicit CZQWorkingFrameObserver(CZQObjectObserver* client) : m_pClient(client) {}

    // Calls the client's OnWorkingFrameChanged; always true.
    bool onType_WM_OBJ_SET_ABS_LOCATION(const ApiId& id, const ApiObjObserverData& data) override;

    // Forgets the client: an observer the host would not give back must not reach a control
    // that is going away.
    void Detach() { m_pClient = nullptr; }

private:
    CZQObjectObserver* m_pClient;  // not owned; null once detached
};
