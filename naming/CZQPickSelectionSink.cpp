/*
 * Forwards each of the host's selection events to the target, holding a reference to it for that
 * one call, and answers S_OK once Detach() has cleared the target.
 */
#include "naming/CZQPickSelectionSink.h"

HRESULT CZQPickSelectionSink::QueryInterfaceExtra(REFIID riid, void** ppv) {
    // Reached only for ids the interface table did not answer. TableQuery passes this result on
    // unchanged, so the reference must be added here.
    if (riid != DIID_HBXSelectionEvents) return E_NOINTERFACE;
    auto* events = static_cast<IHBXSelectionEvents*>(this);
    events->AddRef();
    *ppv = events;
    return S_OK;
}

STDMETHODIMP CZQPickSelectionSink::SelectionChanged(IHBXSelectionInfo* info) {
    const auto target = Target();
    return target ? target->SelectionChanged(info) : S_OK;
}

STDMETHODIMP CZQPickSelectionSink::SelectionCleared() {
    const auto target = Target();
    return target ? target->SelectionCleared() : S_OK;
}

STDMETHODIMP CZQPickSelectionSink::PreselectionChanged(IHBXSelectionInfo* info) {
    const auto target = Target();
    return target ? target->PreselectionChanged(info) : S_OK;
}

STDMETHODIMP CZQPickSelectionSink::SelectionFocusChanged() {
    const auto target = Target();
    return target ? target->SelectionFocusChanged() : S_OK;
}
