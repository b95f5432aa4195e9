#pragma once
// The focus client the controller hands to the host's focus manager. Like the selection
// sink it relays to the controller without holding it, so the host's reference does not
// keep the controller alive.
#include "framework/ComObject.h"
#include "HostApi.h"

class CZQPickFocusClient : public fw::ObjectRoot, public IHBXUIFocusClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXUIFocusClient>>;

    // `target` is not held; Detach() before it goes away.
    explicit CZQPickFocusClient(IHBXUIFocusClient* target) noexcept : m_pTarget(target) {}
    void Detach() noexcept { m_pTarget = nullptr; }

    STDMETHODIMP FocusTakenAway(long* flag) override;

private:
    IHBXUIFocusClient* m_pTarget;
};
