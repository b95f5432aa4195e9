#pragma once
// A frame control's watch on the host object its frame stands on: one CZQObserver under
// the control's observer id, registered on at most one object at a time. The observer
// lives from construction until Close(); once closed nothing is registered again, and an
// observer the host would not give back is left to it detached from the control.
#include <memory>
#include <optional>
#include <string>

#include "ApiObserver.h"
#include "common/CZQObserver.h"

class CZQObjectObservation {
public:
    CZQObjectObservation(CZQObjectObserver* client, std::string observerId);
    CZQObjectObservation(const CZQObjectObservation&) = delete;
    CZQObjectObservation& operator=(const CZQObjectObservation&) = delete;
    ~CZQObjectObservation() { Close(); }

    // Registers the observer on `object`, after ending a registration held elsewhere.
    // Nothing once closed; a registration the host refuses is not held.
    void Start(const ApiId& object);
    // Removes the registration held, if any.
    void Stop();
    // Stops and deletes the observer: the control no longer observes anything.
    void Close();

    const ApiObjObserverId& Id() const { return m_id; }

private:
    // The host kept the observer: it stays there, detached, and a fresh one serves on.
    void Abandon();

    CZQObjectObserver* m_pClient;  // not owned
    ApiObjObserverId m_id;
    std::unique_ptr<CZQObserver> m_pObserver;
    std::optional<ApiId> m_observed;
};
