#pragma once
// The controller's sink on the host's selection event source. The host keeps a reference
// to what it is advised; this relay takes that reference instead of the controller, so the
// controller can reach its final release and unadvise from there.
#include "framework/ComObject.h"
#include "HostApi.h"

class CZQPickSelectionSink : public fw::ObjectRoot, public IHBXSelectionEvents {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXSelectionEvents>>;

    // `target` is not held; Detach() before it goes away.
    explicit CZQPickSelectionSink(IHBXSelectionEvents* target) noexcept : m_pTarget(target) {}
    void Detach() noexcept { m_pTarget = nullptr; }

    // The host asks for its connection-point id as well.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP SelectionChanged(IHBXSelectionInfo* info) override;
    STDMETHODIMP SelectionCleared() override;
    STDMETHODIMP PreselectionChanged(IHBXSelectionInfo* info) override;
    STDMETHODIMP SelectionFocusChanged() override;

private:
    // The target, held for the length of one call: a sink of its events may release it.
    fw::ComPtr<IHBXSelectionEvents> Target() const noexcept { return fw::ComPtr<IHBXSelectionEvents>(m_pTarget); }

    IHBXSelectionEvents* m_pTarget;
};
