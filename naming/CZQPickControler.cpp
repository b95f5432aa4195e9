#include "naming/CZQPickControler.h"

#include <olectl.h>
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "framework/UniqueAny.h"
#include "resources/resource.h"

namespace {

// Viewers whose pick clients are offered while no other providers were given.
constexpr std::array<const wchar_t*, 4> kDefaultRoles = {L"Any Graphic Viewer", L"Object Tree", L"Qiv Tree Viewer",
                                                         L"Task Inventory Viewer"};

// A pick inside a modelling scope counts as transient or not by its scope.
constexpr auto kModelingScopeType = static_cast<ApiObjType::Type>(265);

inline void FreeTaskMem(IUnknown** p) noexcept { ::CoTaskMemFree(p); }
using UniqueViewerArray = fw::UniqueAny<fw::NullTraits<IUnknown**, FreeTaskMem>>;

}  // namespace

HRESULT CZQPickControler::FinalConstruct() {
    FW_RETURN_IF_FAILED(
        fw::MakeObject<CZQPickSelectionSink>(m_pSelectionSink, static_cast<IHBXSelectionEvents*>(this)));
    FW_RETURN_IF_FAILED(fw::MakeObject<CZQPickFocusClient>(m_pFocusClient, static_cast<IHBXUIFocusClient*>(this)));
    // Without the host's collection the controller still works: no providers, no cursor.
    if (FAILED(::CoCreateInstance(CLSID_PickProviderCollection, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IPickProviderCollection, m_pProviders.put_void()))) {
        m_pProviders.reset();
        return S_OK;
    }
    fw::ModuleState state;
    // A controller without its cursor still picks; the host shows its own.
    (void)SetDefaultCursor();
    return S_OK;
}

HRESULT CZQPickControler::SetDefaultCursor() {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_ICON;
    // A cursor from the module's resources is shared: the picture must not destroy it.
    desc.icon.hicon = fw::LoadCursor(IDCUR_PICK);
    FW_RETURN_HR_IF_NULL(fw::HrFromLastError(), desc.icon.hicon);
    fw::ComPtr<IPicture> picture;
    FW_RETURN_IF_FAILED(::OleCreatePictureIndirect(&desc, IID_IPicture, FALSE, picture.put_void()));
    return SetCursorOnProviders(picture.get());
}

void CZQPickControler::FinalRelease() {
    fw::ModuleState state;
    // The host's references to the relays no longer reach this object.
    m_pSelectionSink->Detach();
    m_pFocusClient->Detach();
    if (m_pFocusManager) {
        if (m_bActive) {
            // Going away regardless: the host's answer changes nothing here.
            (void)m_pFocusManager->ReleaseFocus(m_dwFocusCookie);
            m_bActive = FALSE;
            Fire_Deactivated();
        }
        m_pFocusManager.reset();
    }
    // Also after deactivate, which keeps the advise: the host must not call a dead object.
    (void)UnadviseSelectionEvents();
    m_pProviders.reset();
    m_pEventSource.reset();
    m_pApp.reset();
}

HRESULT CZQPickControler::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != DIID_HBXSelectionEvents) return E_NOINTERFACE;
    auto* events = static_cast<IHBXSelectionEvents*>(this);
    events->AddRef();
    *ppv = events;
    return S_OK;
}

STDMETHODIMP CZQPickControler::activate(IHBXApplication* pApp) {
    return fw::ComCall([&] { return Activate(pApp); });
}

STDMETHODIMP CZQPickControler::deactivate() {
    return fw::ComCall([&] {
        HRESULT hr = S_OK;
        if (m_bActive && m_pFocusManager) {
            hr = m_pFocusManager->ReleaseFocus(m_dwFocusCookie);
            m_bActive = FALSE;
        }
        // The advise stays: activate takes the focus again on the same source.
        return hr;
    });
}

STDMETHODIMP CZQPickControler::setCursor(IPicture* pIPicture) {
    return fw::ComCall([&] {
        // The cursor is a nicety: a collection that refuses it leaves picking as it was.
        (void)SetCursorOnProviders(pIPicture);
        return S_OK;
    });
}

STDMETHODIMP CZQPickControler::initialize(IHBXApplication* pApp) {
    return fw::ComCall([&] { return Initialize(pApp); });
}

STDMETHODIMP CZQPickControler::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return fw::ComCall([&] {
        // Given providers, even none, end the defaults; without a collection the list stays.
        m_bUseDefaultProviders = FALSE;
        FW_RETURN_HR_IF_NULL(E_POINTER, pTempSelectionClients);
        FW_RETURN_HR_IF_NULL(E_POINTER, m_pProviders.get());
        fw::ComPtr<IPickProviderList> list;
        FW_RETURN_IF_FAILED(m_pProviders.query(list));
        long count = 0;
        FW_RETURN_IF_FAILED(pTempSelectionClients->Count(&count));
        FW_RETURN_IF_FAILED(list->RemoveAll());
        HRESULT hr = S_OK;
        for (long i = 0; i < count; ++i) {
            fw::ComPtr<IDispatch> item;
            hr = pTempSelectionClients->GetObjAt(i, item.put());
            if (!item) continue;
            fw::ComPtr<IViewerPickClient> client;
            hr = item.query(client);
            if (SUCCEEDED(hr)) {
                const HRESULT added = list->AddPickClient(client.get());
                if (FAILED(added)) hr = added;
            }
        }
        return hr;
    });
}

STDMETHODIMP CZQPickControler::EnablePickOfTransientObj(long bEnable) {
    return fw::ComCall([&] {
        m_bPickTransient = bEnable != 0;
        return S_OK;
    });
}

STDMETHODIMP CZQPickControler::SelectionChanged(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&] {
        if (!m_bActive) return S_OK;
        // The sinks get the selection info as the host gave it; transience only filters.
        if (m_bPickTransient || !IsTransientPick(pInfo)) Fire_Picked(pInfo);
        return S_OK;
    });
}

STDMETHODIMP CZQPickControler::FocusTakenAway(long* pbFlag) {
    return fw::ComCall([&] {
        if (pbFlag) *pbFlag = 1;
        m_bActive = FALSE;
        // Unadvised before the event, so a sink may activate again from Deactivated.
        (void)UnadviseSelectionEvents();
        Fire_Deactivated();
        return S_OK;
    });
}

HRESULT CZQPickControler::Initialize(IHBXApplication* pApp) {
    m_bInitialized = TRUE;
    m_pApp.reset(pApp);
    FW_RETURN_HR_IF_NULL(E_FAIL, pApp);
    fw::ComPtr<IHostObjectServer> server;
    FW_RETURN_IF_FAILED(m_pApp.query(server));
    // Another initialize: nothing may stay tied to the focus manager being replaced.
    const HRESULT left = LeaveFocusManager();
    const fw::Bstr name(L"Selection Focus Manager");
    HRESULT hr = server->GetHostObject(GUID_SelectionFocusManager, name.get(), IID_ISelectionFocusManager,
                                       m_pFocusManager.put_unknown());
    if (SUCCEEDED(hr) && m_pFocusManager) hr = m_pFocusManager->GetEventSource(m_pEventSource.put());
    return FAILED(hr) ? hr : left;
}

HRESULT CZQPickControler::LeaveFocusManager() {
    HRESULT hr = S_OK;
    if (m_bActive && m_pFocusManager) {
        hr = m_pFocusManager->ReleaseFocus(m_dwFocusCookie);
        m_bActive = FALSE;
    }
    const HRESULT unadvised = UnadviseSelectionEvents();
    return FAILED(hr) ? hr : unadvised;
}

HRESULT CZQPickControler::Activate(IHBXApplication* pApp) {
    if (!m_bInitialized) FW_RETURN_IF_FAILED(Initialize(pApp));
    HRESULT hr = S_OK;
    if (m_bUseDefaultProviders) hr = AddDefaultProviders();
    if (SUCCEEDED(hr) && m_pFocusManager && !m_bActive) {
        m_dwFocusCookie = 0;
        hr = m_pFocusManager->TakeFocus(m_pProviders.get(), m_pFocusClient.get(), &m_dwFocusCookie, &m_bActive);
        if (SUCCEEDED(hr)) {
            const HRESULT advised = AdviseSelectionEvents();
            if (FAILED(advised)) hr = advised;
        }
    }
    return hr;
}

HRESULT CZQPickControler::AddDefaultProviders() {
    m_bUseDefaultProviders = FALSE;
    HRESULT first = S_OK;
    bool anyAdded = false;
    for (size_t i = 0; i < kDefaultRoles.size(); ++i) {
        const HRESULT hr = AddViewersOfRole(kDefaultRoles[i]);
        if (i == 0) first = hr;
        anyAdded = anyAdded || SUCCEEDED(hr);
    }
    return anyAdded ? S_OK : first;
}

HRESULT CZQPickControler::AddViewersOfRole(const wchar_t* role) {
    FW_RETURN_HR_IF_NULL(E_POINTER, m_pApp.get());
    fw::ComPtr<IHBXViewerManager> manager;
    const fw::Bstr managerName(L"Viewer Manager");
    HRESULT hr = m_pApp->GetHBXObject(managerName.get(), IID_IHBXViewerManager, manager.put_unknown());
    if (hr != S_OK) return hr;
    if (!manager) return E_NOINTERFACE;

    short count = 0;
    IUnknown** returned = nullptr;
    hr = manager->GetViewersByRole(fw::Bstr(role).get(), &count, &returned);
    manager.reset();
    if (FAILED(hr)) return hr;
    // From here every viewer reference and the array are ours, with or without a list.
    const UniqueViewerArray array(returned);
    const std::span<IUnknown*> viewers(returned, returned ? static_cast<size_t>(std::max<short>(count, 0)) : 0);
    // Without a collection there is nothing to add to; the role still answered.
    fw::ComPtr<IPickProviderList> list;
    if (hr == S_OK && m_pProviders) hr = m_pProviders.query(list);
    for (IUnknown*& slot : viewers) {
        const auto viewer = fw::ComPtr<IUnknown>::attach(std::exchange(slot, nullptr));
        if (!list || !viewer) continue;
        // A viewer without a pick client offers nothing to pick from.
        const auto client = viewer.try_query<IViewerPickClient>();
        if (!client) continue;
        const HRESULT added = list->AddPickClient(client.get());
        if (FAILED(added)) hr = added;
    }
    return hr;
}

HRESULT CZQPickControler::SetCursorOnProviders(IPicture* pIPicture) {
    FW_RETURN_HR_IF_NULL(S_FALSE, m_pProviders.get());
    fw::ComPtr<IPickProviderList> list;
    FW_RETURN_IF_FAILED(m_pProviders.query(list));
    return list->SetCursor(pIPicture);
}

HRESULT CZQPickControler::AdviseSelectionEvents() {
    // Advised once per source: a second advise would deliver every pick twice.
    if (!m_pEventSource || m_selectionEvents) return S_OK;
    return m_selectionEvents.Advise(m_pEventSource.get(), DIID_HBXSelectionEvents,
                                    static_cast<IHBXSelectionEvents*>(m_pSelectionSink.get()));
}

HRESULT CZQPickControler::UnadviseSelectionEvents() {
    // The connection is empty afterwards whatever the source answers, so the next advise is not blocked.
    const HRESULT hr = m_selectionEvents.reset();
    return hr == S_FALSE ? S_OK : hr;
}

bool CZQPickControler::IsTransientPick(IHBXSelectionInfo* pInfo) const {
    CApPickWrapperObject pick;
    ApiId picked;
    if (!CApSelWrapper::the().getLastPickFromSelectionInfo(pInfo, pick)) return false;
    if (!pick.getObjId(picked) || picked.isNull()) return false;
    ApiId tested = picked;
    bool hasScope = false;
    ApiId scope;
    ApiObjType scopeType;
    if (apiObjDoesHaveScope(picked, hasScope) && hasScope && apiObjGetScope(picked, scope) &&
        apiObjGetType(scope, scopeType) && scopeType.isOfType(kModelingScopeType))
        tested = scope;
    bool persistent = true;
    return apiObjGetPersistenceState(tested, persistent) && !persistent;
}
