/*
 * Routes each host notification by its kind to the matching client callback; other kinds, and
 * notifications after Detach, are dropped and still answered true.
 */
#include "common/CZQObserver.h"

#include "framework/ModuleState.h"

bool CZQObserver::OnNotification(const ApiId& id, ApiObjObserverData& data) {
    fw::ModuleState state;
    if (!m_pClient) return true;
    switch (data.kind()) {
    case ApiObjObserverData::Changed: m_pClient->OnObjectChanged(id); break;
    case ApiObjObserverData::Deleted: m_pClient->OnObjectDeleted(id); break;
    case ApiObjObserverData::NameChanged: m_pClient->OnObjectRenamed(id); break;
    default: break;
    }
    return true;
}
