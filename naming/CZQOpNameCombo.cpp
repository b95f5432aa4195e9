/*
 * Hosts a name combo inside its own dialog and presents the same methods to the outside.
 * OnInitDialog fetches the inner combo, its window and its event connection; without an inner
 * combo the forwarding methods answer E_INVALIDARG. Calls and picks go inward through Forward, and
 * events come back through the relay to OnInnerEvent. The type validator is kept here as well,
 * because SetObject and AddOperationRootToComboIfValid test objects with it before passing them
 * on.
 */
#include "naming/CZQOpNameCombo.h"

#include <algorithm>
#include <string>

#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "naming/CZQNameCombo.h"
#include "naming/CZQOpNameComboUtils.h"
#include "resources/resource.h"

namespace {

// The inner combo's events this control fires as its own: all but ProcessKeys.
constexpr DISPID kRelayedEvents[] = {7, 2, 3, 4, 1, 6};
constexpr DISPID kPickEvent = 7;

constexpr const wchar_t* kOperationViewerRoles[] = {L"Task Inventory Viewer", L"Graphic Viewer", L"Path Editor Viewer",
                                                    L"Task Manager Viewer"};

}  // namespace

CZQOpNameCombo::CZQOpNameCombo()
    : CompositeControl(CLSID_ZQOpNameCombo, IDD_ZQOPNAMECOMBO, &DIID__IZQNameComboEvents) {}

CZQOpNameCombo::~CZQOpNameCombo() = default;

// The relay is made before the base is constructed, because OnInitDialog connects the inner
// combo's events only if the relay exists.
HRESULT CZQOpNameCombo::FinalConstruct() {
    FW_RETURN_IF_FAILED(fw::MakeObject<CZQNameComboEventRelay>(m_pEvents, this));
    return CompositeControlBase::FinalConstruct();
}

// The relay is detached first, so that an event fired during the base's teardown no longer reaches
// this object; it is null if FinalConstruct failed to make it.
void CZQOpNameCombo::FinalRelease() {
    fw::ModuleState state;
    if (m_pEvents) m_pEvents->Detach();
    CompositeControlBase::FinalRelease();
    m_pApp.reset();
    m_pValidator.reset();
    m_pInner.reset();
}

HRESULT CZQOpNameCombo::QueryInterfaceExtra(REFIID riid, void** ppv) { return QueryPickEvents(riid, ppv); }

std::span<const fw::MessageEntry<CZQOpNameCombo>> CZQOpNameCombo::MessageMap() {
    static constexpr fw::MessageEntry<CZQOpNameCombo> map[] = {
        fw::On(WM_INITDIALOG, &CZQOpNameCombo::OnInitDialog),
        fw::BaseMap<CZQOpNameCombo>(),
        fw::On(WM_SIZE, &CZQOpNameCombo::OnSize),
        fw::On(WM_MOVE, &CZQOpNameCombo::OnMove),
        fw::On(WM_KILLFOCUS, &CZQOpNameCombo::OnKillFocus),
    };
    return map;
}

STDMETHODIMP CZQOpNameCombo::InterfaceSupportsErrorInfo(REFIID riid) {
    return riid == IID_IZQNameCombo || riid == IID_IZQOpNameCombo ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQOpNameCombo::OnInitDialog(WPARAM, LPARAM) {
    // A reference from an earlier dialog goes first: if the lookup then fails, m_pInner is null
    // and Forward answers E_INVALIDARG instead of calling a control of the old dialog.
    m_pInner.reset();
    (void)QueryHostedControl(IDC_OPNAMECOMBO_INNER, IID_IZQNameCombo, m_pInner.put_void());
    // The inner combo's own window: its site's first child may be the error text window the
    // inner combo made there before this dialog sends it elsewhere.
    m_hInner = nullptr;
    if (const auto window = m_pInner ? m_pInner.try_query<IOleWindow>() : fw::ComPtr<IOleWindow>())
        (void)window->GetWindow(&m_hInner);
    if (m_hInner) {
        // The inner combo's error text goes under this control.
        ::SendMessageA(m_hInner, kNameComboAnchorError, 0, reinterpret_cast<LPARAM>(WindowHandle()));
        PlaceInnerErrorWindow();
    }
    if (m_pInner && m_pEvents)
        (void)AdviseHostedControl(IDC_OPNAMECOMBO_INNER, static_cast<IDispatch*>(m_pEvents.get()));
    return std::nullopt;  // the base answers FALSE: the container gives the focus
}

// The site fills the whole client area: LOWORD is the new width and HIWORD the new height, so an
// lParam of 0x001400C8 makes it 200 by 20.
std::optional<LRESULT> CZQOpNameCombo::OnSize(WPARAM, LPARAM lParam) {
    if (const HWND site = ::GetDlgItem(WindowHandle(), IDC_OPNAMECOMBO_INNER))
        ::SetWindowPos(site, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOOWNERZORDER);
    // A control resized in place gets no WM_MOVE: the text keeps to its bottom.
    PlaceInnerErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQOpNameCombo::OnMove(WPARAM, LPARAM) {
    PlaceInnerErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQOpNameCombo::OnKillFocus(WPARAM wParam, LPARAM lParam) {
    // Only a focus that stays inside the control goes on to the inner combo: its WM_SETFOCUS
    // moves the real focus, which would take it back from the item the user went to.
    const HWND to = reinterpret_cast<HWND>(wParam);
    // wParam names the window gaining the focus and is null when none does. IsChild is true for
    // descendants at any depth but not for the control's own window.
    if (m_hInner && to && ::IsChild(WindowHandle(), to)) ::SendMessageA(m_hInner, WM_SETFOCUS, wParam, lParam);
    return 0;
}

// Packs the left and bottom of the control's rectangle into one lParam: left 10 and bottom 40
// travel as 0x0028000A. Each is cut to 16 bits, so a negative coordinate comes through only if the
// receiver reads the halves as signed.
void CZQOpNameCombo::PlaceInnerErrorWindow() {
    if (!m_hInner || !WindowHandle()) return;
    RECT r{};
    GetControlRectInDialog(&r, WindowHandle());
    ::SendMessageA(m_hInner, kNameComboPlaceError, 0,
                   MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.bottom)));
}

// Event 5 is missing from kRelayedEvents and stops here. The pick event passes its selection info
// on when that arrives as a single VT_UNKNOWN argument; otherwise it is still fired, with a null
// pointer. The pointer is borrowed from params for the length of the call.
void CZQOpNameCombo::OnInnerEvent(DISPID id, DISPPARAMS* params) {
    fw::ModuleState state;
    if (std::find(std::begin(kRelayedEvents), std::end(kRelayedEvents), id) == std::end(kRelayedEvents)) return;
    if (id != kPickEvent) {
        Point(1).FireEvent(id);
        return;
    }
    IUnknown* info = nullptr;
    if (params && params->cArgs == 1 && params->rgvarg[0].vt == VT_UNKNOWN) info = params->rgvarg[0].punkVal;
    Point(1).FireEvent(id, info);
}

// ---------------------------------------------------------------- forwarded

STDMETHODIMP CZQOpNameCombo::AddString(BSTR str, ITApiObj* obj) {
    return Forward([&](IZQNameCombo& inner) { return inner.AddString(str, obj); });
}
STDMETHODIMP CZQOpNameCombo::setString(BSTR str) {
    return Forward([&](IZQNameCombo& inner) { return inner.setString(str); });
}
STDMETHODIMP CZQOpNameCombo::getString(BSTR* str) {
    return Forward([&](IZQNameCombo& inner) { return inner.getString(str); });
}
STDMETHODIMP CZQOpNameCombo::get(ITApiObj** obj) {
    return Forward([&](IZQNameCombo& inner) { return inner.get(obj); });
}
STDMETHODIMP CZQOpNameCombo::restoreSelection() {
    return Forward([&](IZQNameCombo& inner) { return inner.restoreSelection(); });
}
STDMETHODIMP CZQOpNameCombo::setFocus() {
    return Forward([&](IZQNameCombo& inner) { return inner.setFocus(); });
}
STDMETHODIMP CZQOpNameCombo::setCursor(IPicture* pIPicture) {
    return Forward([&](IZQNameCombo& inner) { return inner.setCursor(pIPicture); });
}
STDMETHODIMP CZQOpNameCombo::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return Forward([&](IZQNameCombo& inner) { return inner.SetPickProviders(pTempSelectionClients); });
}
STDMETHODIMP CZQOpNameCombo::IsValidName(long* status) {
    return Forward([&](IZQNameCombo& inner) { return inner.IsValidName(status); });
}
STDMETHODIMP CZQOpNameCombo::setType(long existObj) {
    return Forward([&](IZQNameCombo& inner) { return inner.setType(existObj); });
}
STDMETHODIMP CZQOpNameCombo::get_commandPickLevel(long* pVal) {
    return Forward([&](IZQNameCombo& inner) { return inner.get_commandPickLevel(pVal); });
}
STDMETHODIMP CZQOpNameCombo::put_commandPickLevel(long newVal) {
    return Forward([&](IZQNameCombo& inner) { return inner.put_commandPickLevel(newVal); });
}
STDMETHODIMP CZQOpNameCombo::IsWindowEnabled(long* bIsEnabled) {
    return Forward([&](IZQNameCombo& inner) { return inner.IsWindowEnabled(bIsEnabled); });
}
STDMETHODIMP CZQOpNameCombo::Clear() {
    return Forward([&](IZQNameCombo& inner) { return inner.Clear(); });
}

// Unlike the methods that use Forward, this one keeps its argument even when there is no inner
// combo to pass it to; the caller then still gets E_INVALIDARG.
STDMETHODIMP CZQOpNameCombo::setApplication(IHBXApplication* pApplication) {
    return fw::ComCall([&]() -> HRESULT {
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        return m_pInner ? m_pInner->setApplication(pApplication) : E_INVALIDARG;
    });
}

STDMETHODIMP CZQOpNameCombo::EnableWindow(long bEnable) {
    return Forward([&](IZQNameCombo& inner) {
        // Disabling then disables the inner cell instead of making it read-only.
        if (m_hInner) ::SendMessageA(m_hInner, kNameComboDisableByReadOnly, 0, 0);
        return inner.EnableWindow(bEnable);
    });
}

// The validator is kept whatever the inner combo answers, but not when there is no inner combo, as
// Forward then returns before this code. Null clears it, after which SetObject passes objects on
// unchecked.
STDMETHODIMP CZQOpNameCombo::SetTypeValidator(IZQTypeValidator* pValidator) {
    return Forward([&](IZQNameCombo& inner) {
        const HRESULT hr = inner.SetTypeValidator(pValidator);
        if (pValidator != m_pValidator.get()) m_pValidator = fw::ComPtr<IZQTypeValidator>(pValidator);
        return hr;
    });
}

// With a validator set, an object counts as accepted only if the call succeeds and valid is
// nonzero. A refused object becomes null for the inner combo, and the caller gets the inner
// combo's answer to that null, not a code for the refusal.
STDMETHODIMP CZQOpNameCombo::SetObject(IMORBComparable* pObj) {
    return Forward([&](IZQNameCombo& inner) {
        bool accepted = true;
        if (m_pValidator) {
            long valid = 0;
            fw::Bstr error;
            accepted = SUCCEEDED(m_pValidator->ValidateObject(pObj, &valid, error.receive())) && valid;
        }
        const HRESULT hr = inner.SetObject(accepted ? pObj : nullptr);
        // The inner combo checks its text again and shows or hides its error text.
        long status = 0;
        (void)inner.IsValidName(&status);
        return hr;
    });
}

// ---------------------------------------------------------------- own methods

STDMETHODIMP CZQOpNameCombo::SetDefualtOpPickProviders(IHBXViewerManager* pViewMng) {
    return fw::ComCall([&]() -> HRESULT {
        fw::ComPtr<IDispatchCollection> collection;
        FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_DispatchCollection, nullptr, CLSCTX_ALL, IID_IDispatchCollection,
                                               collection.put_void()));
        // A role that yields nothing is passed over, as is a null viewer manager, so the
        // collection may reach SetPickProviders empty. A failure to create the collection is
        // reported to the caller; a failure in these later steps is not.
        CZQOpNameComboUtils utils;
        for (const wchar_t* role : kOperationViewerRoles)
            (void)utils.AddViewersOfRole(role, pViewMng, collection.get());
        (void)SetPickProviders(collection.get());
        return S_OK;
    });
}

// Adds the operations root under its display name when a validator accepts it. A missing root,
// name, conversion or validator, or a refusal, ends with S_OK and no entry, so the caller cannot
// tell from the result whether one was added.
STDMETHODIMP CZQOpNameCombo::AddOperationRootToComboIfValid(IZQTypeValidator* pValidator) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId root;
        const bool found = apiTbmGlobalGetOperationsRoot(root);
        fw::ComPtr<ITApiObj> rootObj;
        ITApiObj* reference = nullptr;
        // The translator and the convertor below hand over references that are already counted, so
        // attach takes them without another AddRef and releases them on every return.
        if (CApiObjIdTranslator::ApiId2ITApiObj(root, reference)) rootObj = fw::ComPtr<ITApiObj>::attach(reference);
        std::string name;
        const bool named = found && apiObjGetDisplayName(root, name);
        const std::string text = name.empty() ? fw::LoadString(IDS_OPERATIONS_ROOT) : name;
        if (!named) return S_OK;
        IMORBComparable* converted = nullptr;
        if (!CSlwConvertor::the().convertItem(root, converted)) return S_OK;
        const auto comparable = fw::ComPtr<IMORBComparable>::attach(converted);
        IZQTypeValidator* validator = pValidator ? pValidator : m_pValidator.get();
        if (!validator) return S_OK;
        long valid = 0;
        fw::Bstr error;
        if (SUCCEEDED(validator->ValidateObject(comparable.get(), &valid, error.receive())) && valid)
            (void)AddString(fw::Bstr::FromNarrow(text).get(), rootObj.get());
        return S_OK;
    });
}

// ---------------------------------------------------------------- pick relay

template <class Call>
HRESULT CZQOpNameCombo::ForwardPickEvent(Call&& call) {
    // The sink is queried anew for each event, so no pointer to it is kept that could outlive
    // m_pInner.
    return Forward([&](IZQNameCombo& inner) -> HRESULT {
        const auto sink = fw::ComPtr<IZQNameCombo>(&inner).try_query<IZQPickControlerEvents>();
        return sink ? call(*sink) : E_INVALIDARG;
    });
}

STDMETHODIMP CZQOpNameCombo::Picked(IHBXSelectionInfo* pInfo) {
    return ForwardPickEvent([&](IZQPickControlerEvents& sink) { return sink.Picked(pInfo); });
}

STDMETHODIMP CZQOpNameCombo::Deactivated() {
    return ForwardPickEvent([&](IZQPickControlerEvents& sink) { return sink.Deactivated(); });
}
