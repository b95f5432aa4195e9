#pragma once
// What a control advises on its pick controller in place of itself. The controller's
// connection point holds what it is advised; holding this relay instead of the control,
// it leaves the control's lifetime to the control's clients, so their last release ends a
// control still waiting for a pick (its final release unadvises and lets go of the focus).
#include "ZQControls.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/ComObject.h"

class CZQPickSinkRelay : public fw::ObjectRoot, public CZQPickSinkDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQPickControlerEvents, IDispatch>>;

    // `target` is not held; Detach() before it goes away.
    explicit CZQPickSinkRelay(IZQPickControlerEvents* target) noexcept : m_pTarget(target) {}
    void Detach() noexcept { m_pTarget = nullptr; }

    // The controller advises on its event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

private:
    // The target, held for the length of one call: its event handler may release it.
    fw::ComPtr<IZQPickControlerEvents> Target() const noexcept { return fw::ComPtr<IZQPickControlerEvents>(m_pTarget); }

    IZQPickControlerEvents* m_pTarget;
};
