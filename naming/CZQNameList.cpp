/*
 * Runs a list control whose grid rows each pair a host object with its name, below a hidden header
 * row and above a final input row. Entries arrive from the host as strings or objects, or from
 * picks in a viewer, and pass a type validator before they reach the grid. Picking lasts from
 * setFocus, which connects the sink and activates the pick controller, to restoreSelection or
 * Deactivated, which disconnect it. The dialog messages create, lay out and drop the grid and the
 * error text window. The grid exists only while the dialog does, so methods ask Grid() at each use
 * and do without it when it is null.
 */
#include "naming/CZQNameList.h"

#include <vector>

#include "HostWindows.h"
#include "common/CZQPickSinkRelay.h"
#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "naming/CZQListWnd.h"
#include "resources/resource.h"
#include "common/CellColours.h"

CZQNameList::CZQNameList()
    // The list's own events first: the framework takes the first point as the default source.
    : CompositeControl(CLSID_ZQNameList, IDD_ZQNAMELIST, &DIID__IZQNameListEvents, &DIID__IZQPickControlerEvents) {}

// Defined here because CZQListWnd is a complete type in this file, which the smart pointer m_pWnd
// needs in order to delete it.
CZQNameList::~CZQNameList() = default;

HRESULT CZQNameList::FinalConstruct() {
    // The relay must exist before the base is constructed, since AdvisePickControler hands it to
    // the controller as the sink. If it cannot be made, construction fails here.
    FW_RETURN_IF_FAILED(fw::MakeObject<CZQPickSinkRelay>(m_pPickSink, static_cast<IZQPickControlerEvents*>(this)));
    return CompositeControlBase::FinalConstruct();
}

void CZQNameList::FinalRelease() {
    fw::ModuleState state;
    // The controller's events no longer reach this object.
    if (m_pPickSink) m_pPickSink->Detach();
    CompositeControlBase::FinalRelease();  // the dialog goes first: WM_DESTROY restores the selection
    // Released while waiting for a pick without a dialog: the host's focus and the
    // controller's advise end here all the same.
    (void)restoreSelection();
    UnadvisePickControler();
    // The pointers go only now because restoreSelection and the dialog's WM_DESTROY still use the
    // controller, the grid and the error window.
    m_pPickControler.reset();
    m_pApp.reset();
    m_pValidator.reset();
    m_pErrorWnd.reset();
    m_pWnd.reset();
}

HRESULT CZQNameList::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != DIID__IZQPickControlerEvents) return E_NOINTERFACE;
    auto* sink = static_cast<IZQPickControlerEvents*>(this);
    sink->AddRef();
    *ppv = sink;
    return S_OK;
}

std::span<const fw::MessageEntry<CZQNameList>> CZQNameList::MessageMap() {
    // Static, because the returned span only points at the entries; a local array would be gone
    // once the method returns.
    static constexpr fw::MessageEntry<CZQNameList> map[] = {
        fw::On(WM_INITDIALOG, &CZQNameList::OnInitDialog),
        fw::BaseMap<CZQNameList>(),
        fw::On(WM_SIZE, &CZQNameList::OnSize),
        fw::On(WM_MOVE, &CZQNameList::OnMove),
        fw::On(WM_SHOWWINDOW, &CZQNameList::OnShowWindow),
        fw::On(WM_DESTROY, &CZQNameList::OnDestroy),
    };
    return map;
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQNameList::OnInitDialog(WPARAM, LPARAM) {
    m_pWnd = std::make_unique<CZQListWnd>(this);
    // If the dialog item cannot be subclassed, m_pWnd is dropped, and from then on Grid() answers
    // null and the list behaves as one without a grid.
    if (!m_pWnd->SubclassDlgItem(IDC_GRID, WindowHandle())) m_pWnd.reset();
    m_pErrorWnd = CreateErrorTextWindow(WindowHandle());
    m_bErrorShown = false;
    if (m_pWnd) {
        m_pWnd->Initialize();
        Layout();
    }
    // A failed creation is tried again when the list first needs its controller.
    (void)EnsurePickControler();
    return std::nullopt;  // the base answers FALSE: the container gives the focus
}

std::optional<LRESULT> CZQNameList::OnSize(WPARAM, LPARAM) {
    Layout();
    // A control that grows or shrinks in place gets no WM_MOVE: the text keeps to its bottom.
    PlaceErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQNameList::OnMove(WPARAM, LPARAM) {
    PlaceErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQNameList::OnShowWindow(WPARAM wParam, LPARAM) {
    // Sent before the change: the control's own visibility is the message's.
    UpdateErrorWindow(wParam != 0);
    return std::nullopt;
}

// WM_DESTROY reaches the dialog before its child windows are destroyed, so restoreSelection can
// still recolour the grid.
std::optional<LRESULT> CZQNameList::OnDestroy(WPARAM, LPARAM) {
    (void)restoreSelection();
    // The text window lives in the container's window, which outlives this dialog.
    m_pErrorWnd.reset();
    m_bErrorShown = false;
    return 0;
}

// The wrapper object can outlive its window, so both the pointer and the handle are tested.
// Callers must expect null before WM_INITDIALOG, after a failed subclassing and once the window is
// gone.
CZQListWnd* CZQNameList::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

void CZQNameList::Layout() {
    CZQListWnd* grid = Grid();
    if (!grid || !WindowHandle()) return;
    RECT client{};
    ::GetClientRect(WindowHandle(), &client);
    ::MoveWindow(grid->GetSafeHwnd(), client.left, client.top, client.right - client.left, client.bottom - client.top,
                 TRUE);
    // Fitted after the move, so that the column follows the grid's new size.
    grid->FitColumn();
}

void CZQNameList::PlaceErrorWindow() {
    if (!m_pErrorWnd || !WindowHandle()) return;
    RECT r{};
    GetControlRectInDialog(&r, WindowHandle());
    // The text starts at the control's lower left corner: a control whose rectangle has left 10
    // and bottom 120 gets its text at (10, 120).
    m_pErrorWnd->PlaceWindow(POINT{r.left, r.bottom});
}

bool CZQNameList::IsControlVisible() const {
    // Reads the control's own style bit. IsWindowVisible would also answer false while a parent is
    // hidden.
    return WindowHandle() && (::GetWindowLongPtrA(WindowHandle(), GWL_STYLE) & WS_VISIBLE);
}

void CZQNameList::ShowErrorWindow(bool show) {
    // The wish to show the text is kept apart from whether it can be seen now. With the flag set
    // and the control hidden the text is hidden too, and the next WM_SHOWWINDOW that shows the
    // control brings it back.
    m_bErrorShown = show;
    UpdateErrorWindow(IsControlVisible());
}

void CZQNameList::UpdateErrorWindow(bool controlVisible) {
    if (!m_pErrorWnd) return;
    const bool visible = m_bErrorShown && controlVisible;
    // Placed at every showing: a form that moves the control's container moves no control.
    if (visible) PlaceErrorWindow();
    // SW_SHOWNA shows the text without activating its window, so the focus stays where the user is
    // typing.
    m_pErrorWnd->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
}

void CZQNameList::ShowError(const std::string& text) {
    if (!m_pErrorWnd) return;
    // The text is set before the window is shown, so an earlier message does not appear first.
    m_pErrorWnd->SetText(text.c_str());
    ShowErrorWindow(true);
}

// ---------------------------------------------------------------- helpers for the grid

IZQTypeValidator* CZQNameList::Validator() {
    // The default validator is created on first need. A failure leaves the pointer null and the
    // next call tries again, so callers must test the result. The pointer returned is borrowed
    // from the member.
    if (!m_pValidator)
        (void)::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_ALL, IID_IZQTypeValidator,
                                 m_pValidator.put_void());
    return m_pValidator.get();
}

bool CZQNameList::GetPickFieldColour(COLORREF& colour) const {
    if (!m_pApp) return false;
    fw::ComPtr<IHostOptions> options;
    if (FAILED(m_pApp->GetHBXObject(fw::Bstr(L"Options").get(), IID_IHostOptions, options.put_unknown())) || !options)
        return false;
    // The host writes into a local, so the caller's colour is untouched unless the whole lookup
    // succeeds.
    DWORD value = 0;
    if (FAILED(options->GetColorByName(fw::Bstr(L"Pick Field").get(), &value))) return false;
    colour = value;
    return true;
}

// ---------------------------------------------------------------- rows

STDMETHODIMP CZQNameList::GetCount(int* pCount) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pCount);
    // The input row is left out of the count: three rows give 2 and two rows give 1. A lone input
    // row also gives 1, so a result of 1 does not tell a single entry from an empty list.
    return fw::ComCall([&]() -> HRESULT {
        // Host forms count on 1 for a list holding only its input row.
        const ROWCOL rows = Grid() ? Grid()->GetRowCount() : 1;
        *pCount = rows > 1 ? int(rows - 1) : 1;
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::InsertString(int nIndex, BSTR str) {
    return fw::ComCall([&]() -> HRESULT {
        if (nIndex < 1) return E_INVALIDARG;
        CZQListWnd* grid = Grid();
        if (!grid) return S_OK;
        const std::string name = fw::NarrowFromBstr(str);
        std::string refusal;
        // A refused name still returns S_OK and leaves the rows as they were, so success does not
        // prove that the row was set.
        if (!grid->ValidateName(name, refusal)) return S_OK;
        fw::ComPtr<IMORBComparable> object;
        if (IZQTypeValidator* validator = Validator();
            !validator || FAILED(validator->CreateValidObject(fw::Bstr::FromNarrow(name).get(), object.put())))
            object.reset();
        // When no object can be made from an accepted name, the row is still set, with its text
        // and a null object. Unlike Delete and Picked, this method raises no DataChanged event
        // itself.
        grid->SetRow(ROWCOL(nIndex), object.get(), name);
        grid->SelectLastRow();
        return S_OK;
    });
}

// The counterpart of InsertString: the object is given and the validator supplies the name. An
// accepted object that cannot be named is still set, with an empty text.
STDMETHODIMP CZQNameList::InsertObject(int nIndex, IMORBComparable* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        if (nIndex < 1) return E_INVALIDARG;
        CZQListWnd* grid = Grid();
        if (!grid) return S_OK;
        std::string refusal;
        if (!grid->ValidateObject(pObj, refusal)) return S_OK;
        fw::Bstr name;
        if (IZQTypeValidator* validator = Validator();
            !validator || FAILED(validator->CreateValidName(pObj, name.receive())))
            name.reset();
        grid->SetRow(ROWCOL(nIndex), pObj, name.ToNarrow());
        grid->SelectLastRow();
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::Delete(int nIndex) {
    return fw::ComCall([&]() -> HRESULT {
        CZQListWnd* grid = Grid();
        // Neither the hidden header row nor the input row is an entry.
        if (!grid || !grid->IsDataRow(nIndex)) return E_INVALIDARG;
        grid->RemoveRow(ROWCOL(nIndex));
        // Raised after the removal, so a handler that reads the list finds the row gone.
        Fire_DataChanged();
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::getString(int nIndex, BSTR* pStr) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pStr);
    return fw::ComCall([&]() -> HRESULT {
        CZQListWnd* grid = Grid();
        // An index below 1 or a missing grid gives an empty string and not an error. The test on
        // nIndex comes before the cast to the grid's row type.
        return fw::NarrowToBstrOut(grid && nIndex >= 1 ? grid->RowText(ROWCOL(nIndex)) : std::string(), pStr);
    });
}

STDMETHODIMP CZQNameList::GetObject(int nIndex, IMORBComparable** ppObj) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
    return fw::ComCall([&]() -> HRESULT {
        *ppObj = nullptr;
        CZQListWnd* grid = Grid();
        // Success can come with a null object, so callers must test the pointer as well as the
        // result.
        if (!grid || nIndex < 1) return S_OK;
        return grid->RowObject(ROWCOL(nIndex)).copy_to(ppObj);
    });
}

STDMETHODIMP CZQNameList::IsDataValid(long* pValidObj) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pValidObj);
    return fw::ComCall([&]() -> HRESULT {
        *pValidObj = 0;
        CZQListWnd* grid = Grid();
        if (!grid) return S_OK;
        int count = 0;
        FW_RETURN_IF_FAILED(GetCount(&count));
        // GetCount sets the range: with three rows, rows 1 and 2 are checked and the input row 3
        // is not. In an empty list the count is 1, so the input row itself is checked and decides
        // the answer.
        for (int row = 1; row <= count; ++row)
            if (!grid->IsRowAccepted(ROWCOL(row))) return S_OK;
        *pValidObj = 1;
        return S_OK;
    });
}

// Gives the first row whose object equals pObj, or -1 with S_OK when none does. Rows without an
// object are passed over, and a comparison that fails counts as unequal.
STDMETHODIMP CZQNameList::FindObject(IMORBComparable* pObj, int* nIndex) {
    FW_RETURN_HR_IF_NULL(E_POINTER, nIndex);
    return fw::ComCall([&]() -> HRESULT {
        *nIndex = -1;
        CZQListWnd* grid = Grid();
        if (!grid || !pObj) return S_OK;
        for (ROWCOL row = 1; row < grid->DataRowEnd(); ++row) {
            const auto listed = grid->RowObject(row);
            long equal = 0;
            if (listed && SUCCEEDED(pObj->IsEqual(listed.get(), &equal)) && equal) {
                *nIndex = int(row);
                break;
            }
        }
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::GetSelectedObjects(IMORBComparableCollection** ppCollection) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppCollection);
    return fw::ComCall([&]() -> HRESULT {
        *ppCollection = nullptr;
        fw::ComPtr<IMORBComparableCollection> collection;
        FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_ALL,
                                               IID_IMORBComparableCollection, collection.put_void()));
        if (CZQListWnd* grid = Grid()) {
            CRowColArray starts, ends;
            // Each span runs from starts[i] to ends[i] with both ends included: spans 2 to 4 and 7
            // to 7 visit rows 2, 3, 4 and 7. Rows without an object add nothing.
            const ROWCOL spans = grid->GetSelectedRows(starts, ends);
            for (ROWCOL i = 0; i < spans; ++i)
                for (ROWCOL row = starts[i]; row <= ends[i]; ++row)
                    if (const auto object = grid->RowObject(row)) FW_RETURN_IF_FAILED(collection->AddObj(object.get()));
        }
        // Handed out only when complete: if adding an object fails, the caller gets the error and
        // a null collection. Without a grid the collection is empty.
        return collection.copy_to(ppCollection);
    });
}

STDMETHODIMP CZQNameList::SetTypeValidator(IZQTypeValidator* pValidator) {
    return fw::ComCall([&]() -> HRESULT {
        // Rows already in the list are not checked again. Passing null brings back the default
        // validator, which Validator() creates at its next call.
        m_pValidator = fw::ComPtr<IZQTypeValidator>(pValidator);
        return S_OK;
    });
}

// ---------------------------------------------------------------- window state

STDMETHODIMP CZQNameList::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        // Only flags change here, and they are kept even without a grid. setFocus and Picked test
        // m_bDisabled, while m_bEnabled keeps the caller's own value for IsWindowEnabled to
        // return.
        m_bDisabled = bEnable == 0;
        m_bEnabled = bEnable;
        if (CZQListWnd* grid = Grid()) {
            // An edit under way ends unstored: a disabled list takes no typing.
            if (m_bDisabled) grid->CancelEditing();
            grid->SetRowsColour(kWhite);
        }
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    return fw::ComCall([&]() -> HRESULT {
        *bIsEnabled = m_bEnabled;
        return S_OK;
    });
}

// ---------------------------------------------------------------- picking

HRESULT CZQNameList::EnsurePickControler() {
    // One controller serves pick after pick: ending a pick drops the connection but keeps this
    // pointer. A failed creation leaves it null, so the next call tries again.
    if (m_pPickControler) return S_OK;
    return ::CoCreateInstance(CLSID_ZQPickControler, nullptr, CLSCTX_ALL, IID_IZQPickControler2,
                              m_pPickControler.put_void());
}

HRESULT CZQNameList::AdvisePickControler() {
    if (m_pickEvents) return S_OK;
    // A failed creation or advise leaves no connection: the next setFocus tries again.
    FW_RETURN_IF_FAILED(EnsurePickControler());
    // The relay is advised in place of the list, so once FinalRelease detaches it, a controller
    // that still holds the sink cannot reach the list.
    return m_pickEvents.Advise(m_pPickControler.get(), DIID__IZQPickControlerEvents,
                               static_cast<IZQPickControlerEvents*>(m_pPickSink.get()));
}

void CZQNameList::UnadvisePickControler() {
    // Empty whatever the point answers: a failed disconnection locks no pick mode out.
    (void)m_pickEvents.reset();
}

STDMETHODIMP CZQNameList::setFocus() {
    return fw::ComCall([&]() -> HRESULT {
        HRESULT hr = S_OK;
        // A live connection means that picking is already on, so a repeated setFocus does not
        // activate the controller again. Without an application or on a disabled list, picking is
        // not started and hr stays S_OK.
        if (m_pApp && !m_bDisabled && !m_pickEvents) {
            // Without a connection no pick would arrive: nothing is activated.
            hr = AdvisePickControler();
            if (SUCCEEDED(hr)) {
                // Activated only once the sink is connected, so the first pick cannot be missed.
                hr = m_pPickControler->activate(m_pApp.get());
                if (CZQListWnd* grid = Grid()) grid->SelectLastRow();
            }
        }
        ApplyCommandPickLevel();
        if (m_pErrorWnd) m_pErrorWnd->Invalidate();
        return hr;
    });
}

// Ends picking from the list's side; it is called by the host, by OnDestroy and by FinalRelease,
// so it must bear being called when no pick is under way. The controller is told to stop before
// its events are disconnected.
STDMETHODIMP CZQNameList::restoreSelection() {
    return fw::ComCall([&]() -> HRESULT {
        if (m_pPickControler) {
            (void)m_pPickControler->deactivate();
            if (CZQListWnd* grid = Grid()) grid->SetRowsColour(kWhite);
            UnadvisePickControler();
        }
        RestorePickLevel();
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::Deactivated() {
    return fw::ComCall([&]() -> HRESULT {
        if (CZQListWnd* grid = Grid()) grid->SetRowsColour(kWhite);
        // The controller has already ended the pick, so it is not called back. Disconnecting
        // matters because setFocus takes a live connection for a running pick and would not start
        // a new one.
        UnadvisePickControler();
        RestorePickLevel();
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::Picked(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&]() -> HRESULT {
        // A disabled list takes no picks.
        if (m_bDisabled) return S_OK;
        std::vector<IMORBComparable*> items;  // lent by the selection info
        // A selection that yields no readable items ends here with E_FAIL, before events are
        // raised or rows change.
        if (!CApSelWrapper::the().getComparableItemsFromSelectionInfo(pInfo, items)) return E_FAIL;
        HRESULT hr = S_OK;
        bool allValid = true, added = false;
        for (IMORBComparable* item : items) {
            IZQTypeValidator* validator = Validator();
            long valid = 0;
            fw::Bstr error;
            hr = validator ? validator->ValidateObject(item, &valid, error.receive()) : E_POINTER;
            fw::Bstr name;
            // An item needs both a valid verdict and a name to be added. A valid item that cannot
            // be named is passed over but does not count as refused, so allValid stays true.
            if (SUCCEEDED(hr) && valid && SUCCEEDED(validator->CreateValidName(item, name.receive()))) {
                if (CZQListWnd* grid = Grid()) grid->AddPickedObject(item, name.ToNarrow());
                added = true;
            } else if (!(SUCCEEDED(hr) && valid)) {
                allValid = false;
            }
        }
        // The error text goes only if no item was refused. Of three items with one refused, two
        // are added, a text already showing stays up, and both events below are raised.
        if (!items.empty() && allValid) HideError();
        // Raised even when no item was accepted, and after the rows are in, so a handler sees the
        // updated list. DataChanged follows only if something was accepted.
        Fire_Picked(pInfo);
        if (!items.empty() && added) Fire_DataChanged();
        return hr;
    });
}

STDMETHODIMP CZQNameList::setCursor(IPicture* pIPicture) {
    return fw::ComCall([&]() -> HRESULT {
        // Without a controller the cursor is not remembered, and the call still succeeds.
        if (m_pPickControler) (void)m_pPickControler->setCursor(pIPicture);
        return S_OK;
    });
}

STDMETHODIMP CZQNameList::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return fw::ComCall([&]() -> HRESULT {
        // Creates the controller if need be, so providers can be set before the first setFocus. A
        // failed creation is reported as E_POINTER, whatever its own code was.
        if (FAILED(EnsurePickControler())) return E_POINTER;
        return m_pPickControler->SetPickProviders(pTempSelectionClients);
    });
}

STDMETHODIMP CZQNameList::setApplication(IHBXApplication* pApplication) {
    return fw::ComCall([&]() -> HRESULT {
        // A pick under way is not restarted. The new application serves the next activation and
        // the next lookup of the pick field colour.
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        return S_OK;
    });
}

// The base class must be named in the call; without it the method would call itself without end.
STDMETHODIMP CZQNameList::get_commandPickLevel(long* pVal) { return CZQControlBase::get_commandPickLevel(pVal); }
STDMETHODIMP CZQNameList::put_commandPickLevel(long newVal) { return CZQControlBase::put_commandPickLevel(newVal); }
