#include "common/CZQPickSinkRelay.h"

HRESULT CZQPickSinkRelay::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != DIID__IZQPickControlerEvents) return E_NOINTERFACE;
    auto* sink = static_cast<IZQPickControlerEvents*>(this);
    sink->AddRef();
    *ppv = sink;
    return S_OK;
}

STDMETHODIMP CZQPickSinkRelay::Picked(IHBXSelectionInfo* pInfo) {
    const auto target = Target();
    return target ? target->Picked(pInfo) : S_OK;
}

STDMETHODIMP CZQPickSinkRelay::Deactivated() {
    const auto target = Target();
    return target ? target->Deactivated() : S_OK;
}
