/*
 * Passes each pick event on to the target and returns its result, or answers S_OK once the target
 * has been detached.
 */
#include "common/CZQPickSinkRelay.h"

HRESULT CZQPickSinkRelay::QueryInterfaceExtra(REFIID riid, void** ppv) { return QueryPickEvents(riid, ppv); }

STDMETHODIMP CZQPickSinkRelay::Picked(IHBXSelectionInfo* pInfo) {
    const auto target = Target();
    return target ? target->Picked(pInfo) : S_OK;
}

STDMETHODIMP CZQPickSinkRelay::Deactivated() {
    const auto target = Target();
    return target ? target->Deactivated() : S_OK;
}
