#pragma once
// The selection focus manager: one focus holder at a time, and the selection events.
#include "framework/ComObject.h"
#include "framework/ConnectionPointContainer.h"
#include "ApiId.h"
#include "QFVec3D.h"
#include "host.h"

// The manager's event source: one connection point, DIID_HBXSelectionEvents.
class SelectionEventSource : public fw::ObjectRoot, public fw::ConnectionPointContainer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IConnectionPointContainer>>;
    SelectionEventSource() : fw::ConnectionPointContainer({&DIID_HBXSelectionEvents}) {}
};

class SelectionFocusManager : public fw::ObjectRoot, public ISelectionFocusManager {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<ISelectionFocusManager>>;

    // The application's one focus manager.
    static HRESULT The(ISelectionFocusManager** out) noexcept;
    static SelectionFocusManager* Instance();

    HRESULT FinalConstruct();

    STDMETHODIMP TakeFocus(IPickProviderCollection* providers, IHBXUIFocusClient* client, DWORD* cookie,
                           long* active) override;
    STDMETHODIMP ReleaseFocus(DWORD cookie) override;
    STDMETHODIMP GetEventSource(IUnknown** source) override;

    // Test controls: fire SelectionChanged (pick may be null), take the focus away.
    bool Fire(IHBXPickInfo* pick);
    bool TakeAway();
    DWORD Cookie() const { return holder_ ? cookie_ : 0; }

private:
    fw::ObjectPtr<SelectionEventSource> source_;
    fw::ComPtr<IHBXUIFocusClient> holder_;
    fw::ComPtr<IPickProviderCollection> providers_;
    DWORD cookie_ = 0;
    DWORD next_ = 1;
};
