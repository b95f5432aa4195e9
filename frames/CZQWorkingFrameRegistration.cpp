/*
 * Keeps at most one observer on the global frame by removing the old before adding a new, and
 * holds the frame id and id text that the removal must repeat.
 */
#include "frames/CZQWorkingFrameRegistration.h"

#include <cstdint>
#include <string>

#include "HostObjectModel.h"
#include "HostServices.h"

CZQWorkingFrameRegistration::~CZQWorkingFrameRegistration() {
    // The host still calls an observer it kept; detached, it does nothing, so it stays.
    if (!Remove()) (void)m_pObserver.release();
}

bool CZQWorkingFrameRegistration::Register(CZQObjectObserver* client, const char* prefix, HWND window,
                                           bool requireValidId) {
    // A refused removal ends the attempt: the old observer is still registered and has to stay
    // owned.
    if (!Remove()) return false;
    ApiId frame;
    if (!appGetGlobalFrame(frame)) return false;
    if (requireValidId && !frame.isValid()) return false;
    // The handle's low 32 bits are read as signed: 0xFFFFFFFE prints as -2.
    const auto handle = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));
    ApiObjObserverId observerId(prefix + std::to_string(handle));
    auto observer = std::make_unique<CZQWorkingFrameObserver>(client);
    if (!apiObjCreateSpecificTypesObserver(frame, ApiBaseObserverCreationData(observerId, observer.get())))
        return false;
    // Stored only after the host accepted, so a failure leaves nothing held.
    m_idFrame = frame;
    m_observerId = std::move(observerId);
    m_pObserver = std::move(observer);
    return true;
}

bool CZQWorkingFrameRegistration::Remove() {
    if (!m_pObserver) return true;
    ApiBaseObserverAct* removed = nullptr;
    if (!apiObjRemoveSpecificTypesObserver(m_idFrame, m_observerId, removed) || removed != m_pObserver.get()) {
        m_pObserver->Detach();
        return false;
    }
    m_pObserver.reset();
    return true;
}
