/*
 * Implements a COM list control whose dialog holds a grid window. Host calls arrive with
 * zero-based rows and columns, are checked and shifted by one for the grid; the grid reports
 * edits, deletions and selection changes back to this object, which raises the events and can
 * mirror the selection in the host. The grid's last row is kept for new entries. For picking,
 * setFocus connects and activates a controller, Picked puts the validated objects into rows, and
 * restoreSelection or Deactivated ends the session. setApplication has to come before picking or
 * mirroring can work.
 */
#include "multilist/CZQMultiList.h"

#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "framework/Variant.h"
#include "gridkit/CGXControl.h"
#include "multilist/CZQMultiListWnd.h"
#include "naming/NameControlUtils.h"
#include "resources/resource.h"
#include "common/CellColours.h"

namespace {

// A method with an out flag writes 0 before it tries.
HRESULT StartRc(long* rc) {
    // A null flag ends the calling method as well, through FW_RETURN_IF_FAILED, before the grid is
    // touched.
    FW_RETURN_HR_IF_NULL(E_POINTER, rc);
    *rc = 0;
    return S_OK;
}

}  // namespace

CZQMultiList::CZQMultiList() : CompositeControl(CLSID_ZQMultiList, IDD_ZQMULTILIST, &DIID__IZQMultiListEvents) {
    m_savedSelection.reserve(64);
}

CZQMultiList::~CZQMultiList() = default;

HRESULT CZQMultiList::FinalConstruct() {
    FW_RETURN_IF_FAILED(m_pick.Create(static_cast<IZQPickControlerEvents*>(this)));
    return CompositeControlBase::FinalConstruct();
}

// The order matters: the base call destroys the dialog, and OnDestroy then still needs m_pApp to
// give the saved selection back and m_pick to stop the controller. Both are therefore released
// only afterwards.
void CZQMultiList::FinalRelease() {
    fw::ModuleState state;
    // The controller's events no longer reach this object.
    m_pick.Detach();
    CompositeControlBase::FinalRelease();  // the dialog goes first: WM_DESTROY gives the selection back
    // Released while waiting for a pick without a dialog: the host's focus ends here all the same.
    (void)restoreSelection();
    m_pick.Release();
    m_pApp.reset();
    m_pValidator.reset();
    m_errorText.Reset();
    m_pWnd.reset();
    m_savedSelection.clear();
}

HRESULT CZQMultiList::QueryInterfaceExtra(REFIID riid, void** ppv) { return QueryPickEvents(riid, ppv); }

std::span<const fw::MessageEntry<CZQMultiList>> CZQMultiList::MessageMap() {
    // Static, because the returned span refers to the array after the function has ended.
    // WM_INITDIALOG stands before the base map so that OnInitDialog gets it first.
    static constexpr fw::MessageEntry<CZQMultiList> map[] = {
        fw::On(WM_INITDIALOG, &CZQMultiList::OnInitDialog),
        fw::BaseMap<CZQMultiList>(),
        fw::On(WM_LBUTTONDOWN, &CZQMultiList::OnLButtonDown),
        fw::On(WM_MOVE, &CZQMultiList::OnMove),
        fw::On(WM_SIZE, &CZQMultiList::OnSize),
        fw::On(WM_SHOWWINDOW, &CZQMultiList::OnShowWindow),
        fw::On(WM_DESTROY, &CZQMultiList::OnDestroy),
        fw::On(WM_KILLFOCUS, &CZQMultiList::OnKillFocus),
    };
    return map;
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQMultiList::OnInitDialog(WPARAM, LPARAM) {
    m_pWnd = std::make_unique<CZQMultiListWnd>(static_cast<CZQMultiListWndOwner*>(this));
    // When the dialog item cannot be taken over, the window object goes at once. Grid() then gives
    // null, and the methods that need a grid fail or do nothing.
    if (!m_pWnd->SubclassDlgItem(IDC_GRID, WindowHandle())) m_pWnd.reset();
    // A controller made by SetPickProviders keeps its providers; a failed creation is tried
    // again when picking first needs it.
    (void)m_pick.EnsureControler();
    if (m_pWnd) m_pWnd->InitializeGrid();
    // A validator given before the control was placed stays.
    if (!m_pValidator)
        (void)::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_ALL, IID_IZQTypeValidator,
                                 m_pValidator.put_void());
    m_errorText.Make(WindowHandle());
    return 0;  // handled here: the base never sees it
}

std::optional<LRESULT> CZQMultiList::OnLButtonDown(WPARAM, LPARAM) {
    OnGridButtonDown();
    return 0;
}

void CZQMultiList::OnGridButtonDown() {
    (void)setFocus();
    Fire_setFocus();
}

std::optional<LRESULT> CZQMultiList::OnMove(WPARAM, LPARAM) {
    m_errorText.Place(WindowHandle());
    return 0;
}

std::optional<LRESULT> CZQMultiList::OnSize(WPARAM, LPARAM) {
    // The grid fills the client area and lays its columns out over it.
    if (CZQMultiListWnd* grid = Grid()) grid->LayoutColumns();
    // A control that grows or shrinks in place gets no WM_MOVE: the text keeps to its bottom.
    m_errorText.Place(WindowHandle());
    return 0;
}

std::optional<LRESULT> CZQMultiList::OnShowWindow(WPARAM wParam, LPARAM) {
    // Sent before the change: the control's own visibility is the message's.
    m_errorText.Update(wParam != 0, WindowHandle());
    return std::nullopt;
}

std::optional<LRESULT> CZQMultiList::OnDestroy(WPARAM, LPARAM) {
    // Only a list that still mirrors its selection gives the saved one back, and it has to happen
    // while m_pApp is held.
    if (m_bChangeGeneralSelection && m_pApp)
        (void)CApSelWrapper::the().setCurrentSelection(m_pApp.get(), m_savedSelection);
    (void)restoreSelection();
    // The text window lives in the container's window, which outlives this dialog.
    m_errorText.Reset();
    return 0;
}

std::optional<LRESULT> CZQMultiList::OnKillFocus(WPARAM, LPARAM) {
    // While a cell is still current the colours stay as they are; otherwise a disabled list
    // returns to its read-only colour and an enabled one to white.
    if (CZQMultiListWnd* grid = Grid(); grid && !grid->IsCurrentCell())
        grid->SetRowsColor(m_bDisabled ? m_readOnlyColor : kWhite);
    return 0;
}

// Null before WM_INITDIALOG, after a failed take-over and once the grid's window is gone. Callers
// test the result, and ask again after anything that may run the host's code, since an event sink
// can close the dialog.
CZQMultiListWnd* CZQMultiList::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

// The last grid row is the one for new entries and is not counted: 4 grid rows give 3 items, 1 row
// gives 0. The test for no rows keeps the result from becoming -1.
long CZQMultiList::ItemsCount() const {
    CZQMultiListWnd* grid = Grid();
    return grid && grid->GetRowCount() > 0 ? static_cast<long>(grid->GetRowCount()) - 1 : 0;
}

// Unlike ItemsCount, this takes in the row for new entries: with 4 grid rows the indices 0 to 3
// pass, and 4 fails because 4 + 1 is above 4. AppendObject depends on index 3 passing.
bool CZQMultiList::RowInRange(long nRow) const {
    CZQMultiListWnd* grid = Grid();
    return grid && nRow >= 0 && static_cast<ROWCOL>(nRow) + 1 <= grid->GetRowCount();
}

bool CZQMultiList::ColumnInRange(long nCol) const {
    CZQMultiListWnd* grid = Grid();
    return grid && nCol >= 0 && static_cast<ROWCOL>(nCol) + 1 <= grid->GetColCount();
}

// Common end of the cell setters: only a write that took place sets rc to 1 and raises
// DataChanged, with the host's zero-based indices.
void CZQMultiList::CellWritten(bool written, long nRow, long nCol, long* rc) {
    if (!written) return;
    *rc = 1;
    Fire_DataChanged(nRow, nCol);
}

// ---------------------------------------------------------------- for the grid window

bool CZQMultiList::ValidateAndNameObject(IMORBComparable* object, std::string& name) {
    if (!m_pValidator || !object) return false;
    long valid = 0;
    fw::Bstr error;
    // The call's result and the verdict are separate things: a validator that answers S_OK with
    // valid 0 has refused the object. The caller's name is written only after both validator calls
    // have succeeded.
    if (FAILED(m_pValidator->ValidateObject(object, &valid, error.receive())) || !valid) return false;
    fw::Bstr text;
    if (FAILED(m_pValidator->CreateValidName(object, text.receive()))) return false;
    name = text.ToNarrow();
    return true;
}

bool CZQMultiList::GetPickFieldColor(COLORREF& colour) { return ReadPickFieldColour(m_pApp.get(), colour); }

void CZQMultiList::SetErrorText(const std::string& text) {
    const fw::Bstr wide = fw::Bstr::FromNarrow(text);
    m_errorText.SetText(wide.get());
}

void CZQMultiList::ShowErrorText(bool show) { m_errorText.Show(show, WindowHandle()); }

void CZQMultiList::OnObjectRemoved(ROWCOL row, IMORBComparable* object) {
    Fire_DeleteObject(Api(row), object);
    // The row stays: the selection as it stands.
    SyncGeneralSelection(false);
}

// Runs while the row is still in the grid, which is why its object can be read here and why the
// sync looks one row lower. With row 2 selected and about to go, the object of row 3 is the one
// that will stand in its place.
void CZQMultiList::OnRowDeleting(ROWCOL row) {
    Fire_DeleteRow(Api(row));
    CZQMultiListWnd* grid = Grid();
    if (!grid) return;
    // Held: a sink may change the list during the event.
    if (const fw::ComPtr<IMORBComparable> object = grid->GetRowObject(row)) {
        Fire_DeleteObject(Api(row), object.get());
        SyncGeneralSelection(true);
    }
}

void CZQMultiList::OnSelectionChanged(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
    Fire_SelectionChanged(Api(top), Api(left), Api(bottom), Api(right));
    SyncGeneralSelection(false);
}

// Typed text takes the place of the object the cell held, so that object is dropped first and the
// text judged afterwards. Good text ends in TypeValid; bad text marks the row, shows the message
// and ends in TypeInvalid.
void CZQMultiList::OnObjectCellModified(ROWCOL row, ROWCOL col) {
    CZQMultiListWnd* grid = Grid();
    if (!grid || !grid->HasObjectColumn() || col != grid->GetObjectColumn()) return;
    // Held: the sinks of DeleteObject may change the list.
    if (const fw::ComPtr<IMORBComparable> object = grid->GetRowObject(row)) {
        Fire_DeleteObject(Api(row), object.get());
        // The row stays: the selection as it stands.
        SyncGeneralSelection(false);
        // The sinks may have deleted or refilled the row: only the object that left it goes.
        if (!(grid = Grid()) || !fw::SameObject(grid->GetRowObject(row).get(), object.get())) return;
        grid->RemoveObjectId(object.get());
        grid->SetRowObjectAttribute(row, nullptr);
    }
    std::string text, error;
    (void)grid->GetTextValue(row, col, text);
    // Empty text passes, as the cell was merely cleared. For other text ValidateName decides, and
    // the error it fills in is the message shown further down.
    if (text.empty() || grid->ValidateName(text, error)) {
        ShowErrorText(false);
        grid->HighlightObjectCell(row);
        Fire_TypeValid(Api(row), Api(col));
        return;
    }
    grid->SetRowObjectAttribute(row, nullptr);
    // IsDataValid reads this mark, and EndEditActiveCell goes by it when it decides whether to
    // take an edit back.
    grid->SetRowValid(row, false);
    SetErrorText(error);
    ShowErrorText(true);
    grid->MarkObjectCellInvalid(row);
    Fire_TypeInvalid(Api(row), Api(col));
}

// ---------------------------------------------------------------- selection mirroring

void CZQMultiList::SyncGeneralSelection(bool rowsBelow) {
    CZQMultiListWnd* grid = Grid();
    if (!m_bChangeGeneralSelection || !m_pApp || !grid) return;
    std::vector<ApiId> ids;
    ids.reserve(64);
    for (ROWCOL row : grid->GetSelectedRowList()) {
        const fw::ComPtr<IMORBComparable> object = grid->GetRowObject(rowsBelow ? row + 1 : row);
        const auto reference = object ? object.try_query<ITApiObj>() : fw::ComPtr<ITApiObj>();
        // A row without an object, or whose object has no ITApiObj or no id, is passed over. If no
        // row is left, the host is still sent the empty list.
        if (ApiId id; reference && ITApiObj2ApiId(reference.get(), id)) ids.push_back(id);
    }
    (void)CApSelWrapper::the().setCurrentSelection(m_pApp.get(), ids);
}

STDMETHODIMP CZQMultiList::SetChangeGeneralSelection(long bChange) {
    return fw::Guarded([&]() -> HRESULT {
        // Saved only when switched on: a second switch keeps what the host had at the first.
        if (bChange && !m_bChangeGeneralSelection && m_pApp) {
            m_savedSelection.clear();
            (void)CApSelWrapper::the().getCurrentSelection(m_pApp.get(), m_savedSelection);
        }
        // An application has to be set before the switch goes on, or no selection is saved. The
        // saved ids go back to the host in OnDestroy, and only if the switch is still on by then.
        m_bChangeGeneralSelection = bChange;
        return S_OK;
    });
}

// ---------------------------------------------------------------- description and state

STDMETHODIMP CZQMultiList::Init(IZQMultiListDescription* pDescription) {
    FW_RETURN_HR_IF_NULL(E_FAIL, pDescription);
    return fw::ComCall([&]() -> HRESULT {
        // Before WM_INITDIALOG there is no grid, so a description given that early is refused with
        // E_FAIL.
        CZQMultiListWnd* grid = Grid();
        return grid && grid->Init(pDescription) ? S_OK : E_FAIL;
    });
}

STDMETHODIMP CZQMultiList::setApplication(IHBXApplication* pApplication) {
    return fw::ComCall([&]() -> HRESULT {
        // Null is accepted: setFocus then activates nothing and the selection is no longer
        // mirrored. A pick session already running is not ended here.
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetTypeValidator(IZQTypeValidator* pValidator) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pValidator);
    return fw::ComCall([&]() -> HRESULT {
        m_pValidator = fw::ComPtr<IZQTypeValidator>(pValidator);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::GetColumnType(long colIndex, tColumnType* type) {
    FW_RETURN_HR_IF_NULL(E_POINTER, type);
    return fw::ComCall([&]() -> HRESULT {
        // The host counts columns from 0 and the grid from 1, so index 2 asks for grid column 3.
        // On failure the caller's type is left as it was.
        if (!ColumnInRange(colIndex)) return E_FAIL;
        tColumnType kind = TEXT_COLUMN;
        if (!Grid()->GetColumnType(colIndex + 1, &kind)) return E_FAIL;
        *type = kind;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::GetCommandPickLevel(long* pVal) { return get_commandPickLevel(pVal); }
STDMETHODIMP CZQMultiList::SetCommandPickLevel(long newVal) { return put_commandPickLevel(newVal); }

STDMETHODIMP CZQMultiList::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        // m_bDisabled is what the list itself goes by, for example in setFocus and Picked.
        // m_bEnabled keeps the exact value passed, so after EnableWindow(5) IsWindowEnabled
        // answers 5. Both are set even when there is no grid yet.
        m_bDisabled = bEnable == 0;
        if (CZQMultiListWnd* grid = Grid()) {
            grid->EnableAllCells(bEnable != 0);
            grid->SetRowsColor(bEnable ? kWhite : m_readOnlyColor);
        }
        m_bEnabled = bEnable;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    return fw::ComCall([&]() -> HRESULT {
        *bIsEnabled = m_bEnabled;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetReadOnlyColor(unsigned long rgbColor) {
    // Only stored: the rows take the colour at the next EnableWindow(0), or when a disabled list
    // without a current cell loses the focus.
    m_readOnlyColor = rgbColor;
    return S_OK;
}

// ---------------------------------------------------------------- rows and objects

STDMETHODIMP CZQMultiList::GetItemsCount(long* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    return fw::ComCall([&]() -> HRESULT {
        *count = ItemsCount();
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::IsDataValid(long* bValid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bValid);
    return fw::ComCall([&]() -> HRESULT {
        *bValid = 1;
        CZQMultiListWnd* grid = Grid();
        // The row for new entries is left out: with 4 grid rows, rows 1 to 3 are tested. A list
        // without a grid or without items counts as valid.
        for (long row = 1; grid && row <= ItemsCount(); ++row) {
            if (!grid->IsRowValid(row)) {
                *bValid = 0;
                break;
            }
        }
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::DeleteRow(long nRow) {
    return fw::ComCall([&]() -> HRESULT {
        if (!RowInRange(nRow)) return E_FAIL;
        Grid()->DeleteRow(nRow + 1);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetObject(long nRow, IMORBComparable* pObj, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        std::string name;
        // A row out of range or a refused object is no COM error: the call gives S_OK and rc stays
        // 0. Validation runs outside code, so the grid is tested again after it.
        if (!RowInRange(nRow) || !ValidateAndNameObject(pObj, name)) return S_OK;
        // rc says whether the object was placed: a listed one is refused.
        if (Grid() && Grid()->SetRowObject(nRow + 1, pObj, name)) *rc = 1;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::AppendObject(IMORBComparable* pObj, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    // With 4 grid rows ItemsCount() is 3, and SetObject turns index 3 into grid row 4, the one for
    // new entries. In a grid without rows index 0 is out of range, so rc stays 0.
    return fw::ComCall([&]() -> HRESULT { return SetObject(ItemsCount(), pObj, rc); });
}

STDMETHODIMP CZQMultiList::AppendObjects(IMORBComparableCollection* pCollection) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pCollection);
    return fw::ComCall([&]() -> HRESULT {
        CZQMultiListWnd* grid = Grid();
        if (!grid) return E_FAIL;
        if (grid->AppendObjects(pCollection)) return S_OK;
        LONG count = 0;
        // Appending nothing is a failure only if there was something to append; an empty
        // collection gives S_OK.
        return SUCCEEDED(pCollection->Count(&count)) && count > 0 ? E_FAIL : S_OK;
    });
}

STDMETHODIMP CZQMultiList::GetObject(long nRow, IMORBComparable** ppObj, long* rc) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        *ppObj = nullptr;
        if (!RowInRange(nRow)) return S_OK;
        // The reference taken here passes to the caller through detach(), and the caller has to
        // release it. A row without an object gives null and rc 0.
        fw::ComPtr<IMORBComparable> object = Grid()->GetRowObject(nRow + 1);
        if (object) *rc = 1;
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::FindObject(IMORBComparable* pObj, int* nIndex) {
    FW_RETURN_HR_IF_NULL(E_POINTER, nIndex);
    *nIndex = -1;
    // The -1 is written before this test, so a call with a null object also leaves "not found"
    // behind.
    FW_RETURN_HR_IF_NULL(E_POINTER, pObj);
    return fw::ComCall([&]() -> HRESULT {
        // The range is tested anew on each turn, because IsEqual is a call into outside code.
        // Equality is what pObj says it is, not equal pointers, and the first match wins; the
        // index given back is zero-based.
        for (long row = 0; RowInRange(row); ++row) {
            const fw::ComPtr<IMORBComparable> object = Grid()->GetRowObject(row + 1);
            long equal = 0;
            if (object && SUCCEEDED(pObj->IsEqual(object.get(), &equal)) && equal) {
                *nIndex = row;
                break;
            }
        }
        return S_OK;
    });
}

HRESULT CZQMultiList::CreateComparableCollection(fw::ComPtr<IMORBComparableCollection>& collection) const {
    return ::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_ALL, IID_IMORBComparableCollection,
                              collection.put_void());
}

STDMETHODIMP CZQMultiList::GetSelectedObjects(IMORBComparableCollection** ppCollection) {
    return fw::ComCall([&]() -> HRESULT {
        if (ppCollection) *ppCollection = nullptr;
        fw::ComPtr<IMORBComparableCollection> collection;
        // The collection is made even when nothing is selected, so the caller gets an empty one
        // and not null.
        if (FAILED(CreateComparableCollection(collection)) || !collection) return E_FAIL;
        CZQMultiListWnd* grid = Grid();
        if (grid && grid->HasObjectColumn()) {
            const ROWCOL column = grid->GetObjectColumn();
            const CGXRangeList& ranges = *grid->GetParam()->GetRangeList();
            ROWCOL currentRow = 0, currentCol = 0;
            const bool current = grid->GetCurrentCell(currentRow, currentCol);
            // A selected row is not enough: its cell in the object column has to be selected too.
            // With object column 2, a range over columns 3 and 4 of row 5 adds no object.
            for (ROWCOL row : grid->GetSelectedRowList()) {
                // The current cell stands for the selection when nothing is selected.
                const bool inRanges = ranges.IsEmpty() ? current && row == currentRow && currentCol == column
                                                       : ranges.IsCellInList(row, column);
                const fw::ComPtr<IMORBComparable> object = inRanges ? grid->GetRowObject(row) : nullptr;
                if (object) FW_RETURN_IF_FAILED(collection->AddObj(object.get()));
            }
        }
        if (ppCollection) *ppCollection = collection.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetSelectedObjects(IMORBComparableCollection* pCollection) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pCollection);
    return fw::ComCall([&]() -> HRESULT {
        CZQMultiListWnd* grid = Grid();
        if (!grid) return E_FAIL;
        // The old selection goes before Count is asked, so if that fails nothing is left selected.
        grid->ClearSelection();
        LONG count = 0;
        FW_RETURN_IF_FAILED(pCollection->Count(&count));
        // Grid() is read again on each turn, as selecting a row may raise SelectionChanged and a
        // sink may close the dialog. An item that cannot be fetched or selected is skipped, and
        // the others still get their turn.
        for (LONG i = 0; i < count && (grid = Grid()); ++i) {
            fw::ComPtr<IMORBComparable> item;
            if (SUCCEEDED(pCollection->GetObjAt(i, item.put())) && item) (void)grid->SelectObjectRow(item.get());
        }
        return S_OK;
    });
}

// ---------------------------------------------------------------- cell values

STDMETHODIMP CZQMultiList::SetValue(long nRow, long nCol, VARIANT val, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        tColumnType type = TEXT_COLUMN;
        if (!CellInRange(nRow, nCol) || !Grid()->GetColumnType(nCol + 1, &type)) return S_OK;
        // The value is read by its own type, converted to the column's; VT_EMPTY is no value.
        const auto as = [&](VARTYPE vt, fw::Variant& out) {
            // The result goes into a variant of our own, so the caller's val stays unchanged. A
            // value that does not convert, such as the text "abc" for a checkbox column, ends the
            // call with S_OK and rc 0.
            return val.vt != VT_EMPTY && SUCCEEDED(::VariantChangeType(out.receive(), &val, 0, vt));
        };
        fw::Variant value;
        const ROWCOL row = nRow + 1, col = nCol + 1;
        bool written = false;
        switch (type) {
        case TEXT_COLUMN:
        case STATIC_COLUMN:
            if (!as(VT_BSTR, value)) return S_OK;
            written = Grid()->SetTextValue(row, col, fw::NarrowFromBstr(value.get().bstrVal));
            if (written) Grid()->ValidateRowAndShowError(row);
            break;
        case BITMAP_COLUMN:
            // VT_I2 reaches only from -32768 to 32767: 40000 does not convert and is not written.
            // SetBitmapValue takes an int and has no such limit.
            if (!as(VT_I2, value)) return S_OK;
            written = Grid()->SetBitmapValue(row, col, value.get().iVal);
            break;
        case CHECKBOX_COLUMN:
            if (!as(VT_I4, value)) return S_OK;
            written = Grid()->SetCheckBoxValue(row, col, value.get().lVal);
            break;
        case COORDINATE_COLUMN:
            if (!as(VT_R8, value)) return S_OK;
            // The length is divided by the unit factor on its way to the grid: 50 with a factor of
            // 10 is passed on as 5.
            written = Grid()->SetCoordinateValue(row, col,
                                                 value.get().dblVal / Grid()->CellUtilities().GetLengthUnitFactor());
            break;
        default: return S_OK;
        }
        CellWritten(written, nRow, nCol, rc);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::GetValue(long nRow, long nCol, VARIANT* val, long* rc) {
    FW_RETURN_HR_IF_NULL(E_POINTER, val);
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        tColumnType type = TEXT_COLUMN;
        // On each path that leaves rc at 0, val is not touched. Otherwise it is overwritten
        // without being cleared, so the caller passes a variant that owns nothing and clears it
        // after use.
        if (!CellInRange(nRow, nCol) || !Grid()->GetColumnType(nCol + 1, &type)) return S_OK;
        const ROWCOL row = nRow + 1, col = nCol + 1;
        switch (type) {
        case TEXT_COLUMN:
        case STATIC_COLUMN: {
            std::string text;
            if (!Grid()->GetTextValue(row, col, text)) return S_OK;
            *val = fw::Variant::FromNarrow(text).release();
            break;
        }
        case CHECKBOX_COLUMN: {
            long checked = 0;
            if (!Grid()->GetCheckBoxValue(row, col, &checked)) return S_OK;
            *val = fw::Variant(checked).release();
            break;
        }
        case COORDINATE_COLUMN: {
            double value = 0.0;
            if (!Grid()->GetCoordinateValue(row, col, &value)) return S_OK;
            *val = fw::Variant(value).release();
            break;
        }
        default: return S_OK;  // a bitmap's value cannot be read back
        }
        *rc = 1;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetTextValue(long nRow, long nCol, BSTR val, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        if (!CellInRange(nRow, nCol) || !Grid()->SetTextValue(nRow + 1, nCol + 1, fw::NarrowFromBstr(val))) return S_OK;
        CellWritten(true, nRow, nCol, rc);
        // DataChanged has been raised by now, and a sink may have removed the row or closed the
        // dialog. Both are tested again before the row is validated.
        if (CZQMultiListWnd* grid = Grid(); grid && RowInRange(nRow)) grid->ValidateRowAndShowError(nRow + 1);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetBitmapValue(long nRow, long nCol, int val, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        CellWritten(CellInRange(nRow, nCol) && Grid()->SetBitmapValue(nRow + 1, nCol + 1, val), nRow, nCol, rc);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCheckBoxValue(long nRow, long nCol, long val, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        CellWritten(CellInRange(nRow, nCol) && Grid()->SetCheckBoxValue(nRow + 1, nCol + 1, val), nRow, nCol, rc);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCoordinateValue(long nRow, long nCol, double value, long* rc) {
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        CellWritten(CellInRange(nRow, nCol) && Grid()->SetCoordinateValue(nRow + 1, nCol + 1, value), nRow, nCol, rc);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCellBitmap(long nRow, long nCol, IPicture* pPicture) {
    return fw::ComCall([&]() -> HRESULT {
        if (CellInRange(nRow, nCol) && Grid()->SetCellBitmap(nRow + 1, nCol + 1, pPicture))
            Fire_DataChanged(nRow, nCol);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::IsCellValidNumber(long nRow, long nCol, long* bValid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bValid);
    return fw::Guarded([&]() -> HRESULT {
        if (CellInRange(nRow, nCol)) *bValid = Grid()->IsCellValidNumber(nRow + 1, nCol + 1) ? 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::GetCurrentRowCol(long* selectedRow, long* selectedCol, long* rc) {
    FW_RETURN_HR_IF_NULL(E_POINTER, selectedRow);
    FW_RETURN_HR_IF_NULL(E_POINTER, selectedCol);
    FW_RETURN_IF_FAILED(StartRc(rc));
    return fw::ComCall([&]() -> HRESULT {
        // Without a current cell: (-1, -1).
        ROWCOL row = 0, col = 0;
        CZQMultiListWnd* grid = Grid();
        const bool current = grid && grid->GetCurrentCell(row, col);
        *selectedRow = current ? static_cast<long>(row) - 1 : -1;
        *selectedCol = current ? static_cast<long>(col) - 1 : -1;
        *rc = current ? 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCurrentCell(long nRow, long nCol) {
    return fw::ComCall([&]() -> HRESULT {
        CZQMultiListWnd* grid = Grid();
        if (!grid) return E_FAIL;
        grid->SetCurrentCell(nRow + 1, nCol + 1, 10);
        // Earlier ranges are dropped first, so that the one cell ends up as the whole selection.
        grid->ClearSelection();
        grid->SelectRange(CGXRange(nRow + 1, nCol + 1), TRUE);
        return S_OK;
    });
}

// ---------------------------------------------------------------- cells and columns

STDMETHODIMP CZQMultiList::EnableMultiSelection(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        CZQMultiListWnd* grid = Grid();
        if (!grid) return E_FAIL;
        grid->EnableMultiSelection(bEnable);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::EnableColumn(long nRow, long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        // nRow is a zero-based column index here. One beyond the last column is ignored with S_OK;
        // only a missing grid makes the call fail.
        if (!ColumnInRange(nRow)) return Grid() ? S_OK : E_FAIL;
        Grid()->EnableColumn(nRow + 1, bEnable != 0);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCellReadOnly(long nRow, long nCol) {
    return fw::Guarded([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->SetCellReadOnly(nRow, nCol);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCellReadWrite(long nRow, long nCol) {
    return fw::Guarded([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->SetCellReadWrite(nRow, nCol);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCellDisabled(long lRow, long lCol) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->SetCellDisabled(lRow, lCol);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetCellToolTip(long nRow, long nCol, BSTR toolTip) {
    return fw::ComCall([&]() -> HRESULT {
        if (!CellInRange(nRow, nCol)) return Grid() ? S_OK : E_FAIL;
        Grid()->SetCellTooltip(nRow + 1, nCol + 1, fw::NarrowFromBstr(toolTip));
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::EnableMultipleObj(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->EnableMultipleObj(bEnable);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetConsiderPartAppearanceAndOriginalPartAsSeperateObjects(long bConsider) {
    return fw::Guarded([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->SetConsiderSeparateObjects(bConsider);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetVertScrollbarEnhancedMode() {
    return fw::Guarded([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->SetVertScrollbarEnhancedMode(1);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetVertScrollbarAutomaticMode() {
    return fw::Guarded([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        Grid()->SetVertScrollbarAutomaticMode(1);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::EndEditActiveCell() {
    // The commit may load the list's strings: the module state as for the other methods.
    return fw::ComCall([&]() -> HRESULT {
        CZQMultiListWnd* grid = Grid();
        ROWCOL row = 0, col = 0;
        // Without a current cell and its control there is nothing to commit, and that counts as
        // success.
        if (!grid || !grid->GetCurrentCellControl() || !grid->GetCurrentCell(row, col)) return S_OK;
        grid->OnEndEditing(row, col);
        // Ending the edit may run event sinks, so the grid is fetched again. A valid row keeps the
        // new text and is done; for an invalid one the edit is taken back and the message hidden.
        if (!(grid = Grid()) || grid->IsRowValid(row)) return S_OK;
        CancelCellEdit(row, col);
        ShowErrorText(false);
        return S_OK;
    });
}

// The editor's text given up for the stored one, and that committed again.
void CZQMultiList::CancelCellEdit(ROWCOL row, ROWCOL col) {
    CZQMultiListWnd* grid = Grid();
    CGXControl* control = grid ? grid->GetCurrentCellControl() : nullptr;
    if (!control) return;
    if (grid->CancelEditing()) {
        control->Refresh();
        grid->OnEndEditing(row, col);
    } else {
        // The edit could not be cancelled, so the cell is only redrawn and nothing is committed.
        control->Refresh();
    }
}

// ---------------------------------------------------------------- picking

STDMETHODIMP CZQMultiList::setFocus() {
    return fw::ComCall([&]() -> HRESULT {
        HRESULT hr = S_OK;
        // Advised() marks a running pick session, so a further click does not activate the
        // controller again. The pick level and the error text below are brought up to date on each
        // call, session or not.
        if (m_pApp && !m_bDisabled && !m_pick.Advised()) {
            // Without a connection no pick would arrive: nothing is activated.
            hr = m_pick.Advise();
            if (SUCCEEDED(hr)) hr = m_pick.Controler()->activate(m_pApp.get());
            if (CZQMultiListWnd* grid = Grid()) {
                // With no current cell, or one in the last row, the list goes to the row for new
                // entries and the next pick appends. A current cell in a filled row stays, and the
                // pick then replaces that row's object.
                ROWCOL row = 0, col = 0;
                if (!grid->GetCurrentCell(row, col) || row == grid->GetRowCount()) grid->MoveToNewRow();
            }
        }
        ApplyCommandPickLevel();
        m_errorText.Invalidate();
        return hr;
    });
}

STDMETHODIMP CZQMultiList::restoreSelection() {
    return fw::ComCall([&]() -> HRESULT {
        // The controller is stopped while its connection is still up and disconnected afterwards.
        // Without a controller only the pick level is put back, so OnDestroy and FinalRelease can
        // both call this.
        if (m_pick.Controler()) {
            (void)m_pick.Controler()->deactivate();
            if (CZQMultiListWnd* grid = Grid()) grid->SetRowsColor(kWhite);
            (void)m_pick.Unadvise();
        }
        RestorePickLevel();
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::Deactivated() {
    return fw::ComCall([&]() -> HRESULT {
        // The session is already over on the controller's side, so deactivate is not called. The
        // connection has to go all the same: setFocus activates only when not advised and would
        // skip it the next time.
        if (CZQMultiListWnd* grid = Grid()) grid->SetRowsColor(kWhite);
        (void)m_pick.Unadvise();
        RestorePickLevel();
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::setCursor(IPicture* pIPicture) {
    return fw::ComCall([&]() -> HRESULT {
        if (m_pick.Controler()) (void)m_pick.Controler()->setCursor(pIPicture);
        return S_OK;
    });
}

STDMETHODIMP CZQMultiList::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return fw::ComCall([&]() -> HRESULT {
        if (FAILED(m_pick.EnsureControler())) return E_FAIL;
        return m_pick.Controler()->SetPickProviders(pTempSelectionClients);
    });
}

STDMETHODIMP CZQMultiList::Picked(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&]() -> HRESULT {
        // A disabled list takes no picks.
        if (m_bDisabled) return S_OK;
        // The info is held: a sink may drop the controller's during the events.
        const fw::ComPtr<IHBXSelectionInfo> info(pInfo);
        bool placed = false;
        std::vector<IMORBComparable*> lent;  // lent by the selection info
        CZQMultiListWnd* grid = Grid();
        if (grid && grid->HasObjectColumn() &&
            CApSelWrapper::the().getComparableItemsFromSelectionInfo(info.get(), lent)) {
            ROWCOL row = 0, col = 0;
            const bool current = grid->GetCurrentCell(row, col);
            // The current cell decides. In the last row, each valid object is offered for
            // appending; anywhere else only the current row's object is replaced, by the first
            // picked one that is accepted. Of three picked objects with two valid ones, up to two
            // are thus appended, or one replaces.
            if (current && row == grid->GetRowCount()) {
                fw::ComPtr<IMORBComparableCollection> collection;
                if (SUCCEEDED(CreateComparableCollection(collection)) && collection && m_pValidator) {
                    for (IMORBComparable* item : lent) {
                        long valid = 0;
                        fw::Bstr error;
                        if (SUCCEEDED(m_pValidator->ValidateObject(item, &valid, error.receive())) && valid)
                            (void)collection->AddObj(item);
                    }
                    placed = grid->AppendObjects(collection.get());
                }
            } else {
                // The selection info only lends these pointers, and replacing an object can run
                // event sinks, so a reference is held on each until the loop is over.
                const std::vector<fw::ComPtr<IMORBComparable>> items(lent.begin(), lent.end());
                for (const auto& item : items) {
                    std::string name;
                    if (!(grid = Grid())) break;
                    if (ValidateAndNameObject(item.get(), name) && grid->ReplaceCurrentRowObject(item.get(), name)) {
                        placed = true;
                        break;
                    }
                }
                SyncGeneralSelection(false);
            }
        }
        // Raised even when nothing was placed, so the host hears of each pick that reaches an
        // enabled list. E_FAIL then tells the caller that no object was taken.
        Fire_Pick(info.get());
        return placed ? S_OK : E_FAIL;
    });
}
