/*
 * Passes a host location event on to the client, if one is still attached.
 */
#include "frames/CZQWorkingFrameObserver.h"

#include "framework/ModuleState.h"

bool CZQWorkingFrameObserver::onType_WM_OBJ_SET_ABS_LOCATION(const ApiId&, const ApiObjObserverData&) {
    fw::ModuleState state;
    if (m_pClient) m_pClient->OnWorkingFrameChanged();
    return true;
}
