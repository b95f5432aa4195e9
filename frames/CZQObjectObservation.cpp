/*
 * Moves one observer's registration from host object to host object, ending the old one before
 * making the new.
 */
#include "frames/CZQObjectObservation.h"

#include "HostObjectModel.h"

CZQObjectObservation::CZQObjectObservation(CZQObjectObserver* client, std::string observerId)
    : m_pClient(client), m_id(std::move(observerId)), m_pObserver(std::make_unique<CZQObserver>(client)) {}

void CZQObjectObservation::Start(const ApiId& object) {
    Stop();
    if (!m_pObserver) return;
    if (apitObjCreateObserver(object, ApitObjObserverCreationData(m_id, m_pObserver.get()))) m_observed = object;
}

void CZQObjectObservation::Stop() {
    if (!m_observed) return;
    const ApiId object = *m_observed;
    // Cleared before the host call, so a re-entrant Stop finds nothing held and does not remove
    // twice.
    m_observed.reset();
    if (!apitObjRemoveObserver(object, m_id)) Abandon();
}

void CZQObjectObservation::Close() {
    Stop();
    m_pObserver.reset();
}

void CZQObjectObservation::Abandon() {
    if (!m_pObserver) return;
    // Detached first, because the host may still call it once release() has given up ownership.
    m_pObserver->Detach();
    (void)m_pObserver.release();  // still the host's
    m_pObserver = std::make_unique<CZQObserver>(m_pClient);
}
