#pragma once
// The host object observer a frame control registers on the object it shows: it forwards
// the changed, deleted and renamed notifications to its client.
#include "ApiObserver.h"
#include "common/CZQObjectObserver.h"

class CZQObserver : public ApitObjObserverAct {
public:
    explicit CZQObserver(CZQObjectObserver* client) : m_pClient(client) {}

    // Always true: the host is never refused.
    bool OnNotification(const ApiId& id, ApiObjObserverData& data) override;

    // Forgets the client: an observer the host would not give back must not reach a
    // control that is going away.
    void Detach() { m_pClient = nullptr; }

private:
    CZQObjectObserver* m_pClient;  // not owned; may be null
};
