/*
 * Hands each event of a hosted name combo to its target; once detached it still answers S_OK but
 * does nothing.
 */
#include "naming/CZQNameComboEventRelay.h"

#include "framework/Hresult.h"

HRESULT CZQNameComboEventRelay::QueryInterfaceExtra(REFIID riid, void** ppv) {
    // A connection point asks its sink for the event interface's id, which plain IDispatch serves
    // here.
    if (riid != DIID__IZQNameComboEvents) return E_NOINTERFACE;
    auto* sink = static_cast<IDispatch*>(this);
    sink->AddRef();
    *ppv = sink;
    return S_OK;
}

STDMETHODIMP CZQNameComboEventRelay::GetTypeInfoCount(UINT* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = 0;
    return S_OK;
}

STDMETHODIMP CZQNameComboEventRelay::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                            UINT*) {
    if (m_pTarget) m_pTarget->OnInnerEvent(id, params);
    return S_OK;
}
