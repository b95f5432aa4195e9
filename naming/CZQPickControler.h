#pragma once
// The non-visual object through which a control waits for a pick in the host's viewers:
// it takes the host's selection focus for a set of viewer pick clients, turns each
// selection event into one Picked event and reports the loss of the focus as Deactivated.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Connection.h"
#include "framework/ConnectionPointContainer.h"
#include "framework/Dispatch.h"
#include "HostApi.h"
#include "naming/CZQPickFocusClient.h"
#include "naming/CZQPickSelectionSink.h"

class CZQPickControler : public fw::ObjectRoot,
                         public fw::Dispatch<IZQPickControler2>,
                         public fw::ConnectionPointContainer,
                         public IHBXSelectionEvents,
                         public IHBXUIFocusClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQPickControler2, IDispatch, IZQPickControler>,
                                          fw::Iface<IConnectionPointContainer>, fw::Iface<IHBXSelectionEvents>,
                                          fw::Iface<IHBXUIFocusClient>>;

    CZQPickControler() : fw::ConnectionPointContainer({&DIID__IZQPickControlerEvents}) {}

    HRESULT FinalConstruct();
    void FinalRelease();
    // The selection events' connection-point id.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    // IZQPickControler
    STDMETHODIMP activate(IHBXApplication* pApp) override;
    STDMETHODIMP deactivate() override;
    STDMETHODIMP setCursor(IPicture* pIPicture) override;
    // IZQPickControler2
    STDMETHODIMP initialize(IHBXApplication* pApp) override;
    STDMETHODIMP SetPickProviders(IDispatchCollection* pTempSelectionClients) override;
    STDMETHODIMP EnablePickOfTransientObj(long bEnable) override;

    // IHBXSelectionEvents
    STDMETHODIMP SelectionChanged(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP SelectionCleared() override { return E_NOTIMPL; }
    STDMETHODIMP PreselectionChanged(IHBXSelectionInfo*) override { return E_NOTIMPL; }
    STDMETHODIMP SelectionFocusChanged() override { return E_NOTIMPL; }
    // IHBXUIFocusClient
    STDMETHODIMP FocusTakenAway(long* pbFlag) override;

private:
    HRESULT Initialize(IHBXApplication* pApp);
    HRESULT Activate(IHBXApplication* pApp);
    HRESULT SetCursorOnProviders(IPicture* pIPicture);
    HRESULT SetDefaultCursor();
    HRESULT AddDefaultProviders();
    HRESULT AddViewersOfRole(const wchar_t* role);
    HRESULT AdviseSelectionEvents();
    HRESULT UnadviseSelectionEvents();
    HRESULT LeaveFocusManager();
    bool IsTransientPick(IHBXSelectionInfo* pInfo) const;

    void Fire_Picked(IHBXSelectionInfo* pInfo) { Point(0).FireEvent(1, static_cast<IUnknown*>(pInfo)); }
    void Fire_Deactivated() { Point(0).FireEvent(2); }

    fw::ComPtr<IHBXApplication> m_pApp;
    fw::ComPtr<IUnknown> m_pEventSource;
    fw::Connection m_selectionEvents;
    long m_bActive = FALSE;
    fw::ComPtr<ISelectionFocusManager> m_pFocusManager;
    fw::ComPtr<IPickProviderCollection> m_pProviders;
    DWORD m_dwFocusCookie = 0;
    BOOL m_bUseDefaultProviders = TRUE;
    BOOL m_bInitialized = FALSE;
    BOOL m_bPickTransient = FALSE;
    // What the host holds in place of this object (see CZQPickSelectionSink).
    fw::ObjectPtr<CZQPickSelectionSink> m_pSelectionSink;
    fw::ObjectPtr<CZQPickFocusClient> m_pFocusClient;
};
