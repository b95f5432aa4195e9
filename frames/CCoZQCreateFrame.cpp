/*
 * Accepts both frame-creation events with S_OK and ignores the frame passed in.
 */
#include "frames/CCoZQCreateFrame.h"

#include "framework/ModuleState.h"

HRESULT CCoZQCreateFrame::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != DIID_CCoCreateFrameEvents) return E_NOINTERFACE;
    auto* events = static_cast<ICCoCreateFrameEvents*>(this);
    // The caller receives its own reference here and has to release it.
    events->AddRef();
    *ppv = events;
    return S_OK;
}

STDMETHODIMP CCoZQCreateFrame::FrameCreated(ITApiObj*) {
    return fw::ComCall([] { return S_OK; });
}

STDMETHODIMP CCoZQCreateFrame::FrameCreationCanceled() {
    return fw::ComCall([] { return S_OK; });
}
