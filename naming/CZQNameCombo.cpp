/*
 * Runs a one-cell drop-down control that keeps a name, the host object behind it and an error
 * window in step. A list choice, typing and a host pick all consult the validator, and the results
 * end in m_strText, m_pObj, the error window and an event. The COM setters write the same state.
 * setFocus opens a pick session with the controller, and restoreSelection or Deactivated closes
 * it. Text, entries and validator live in members, so calls made before the dialog exists are kept
 * and OnInitDialog puts them into the cell.
 */
#include "naming/CZQNameCombo.h"

#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "gridkit/CGXComboBox.h"
#include "naming/CZQNameComboWnd.h"
#include "naming/NameControlUtils.h"
#include "resources/resource.h"
#include "common/CellColours.h"

namespace {

const CGXRange kCell(1, 1);

}  // namespace

CZQNameCombo::CZQNameCombo()
    : CompositeControl(CLSID_ZQNameCombo, IDD_ZQNAMECOMBO, &DIID__IZQNameComboEvents, &DIID__IZQPickControlerEvents) {}

CZQNameCombo::~CZQNameCombo() = default;

HRESULT CZQNameCombo::FinalConstruct() {
    FW_RETURN_IF_FAILED(m_pick.Create(static_cast<IZQPickControlerEvents*>(this)));
    return CompositeControlBase::FinalConstruct();
}

void CZQNameCombo::FinalRelease() {
    fw::ModuleState state;
    // The controller's events no longer reach this object.
    m_pick.Detach();
    CompositeControlBase::FinalRelease();  // the dialog goes first: WM_DESTROY restores the selection
    // Released while waiting for a pick without a dialog: the host's focus and the
    // controller's advise end here all the same.
    (void)restoreSelection();
    // The references go only now: restoreSelection above still needs the controller and, when it
    // clears a refused text through setString, the validator as well.
    m_pick.Release();
    m_pApp.reset();
    m_pValidator.reset();
    m_pObj.reset();
    m_errorText.Reset();
    m_pWnd.reset();
}

HRESULT CZQNameCombo::QueryInterfaceExtra(REFIID riid, void** ppv) { return QueryPickEvents(riid, ppv); }

std::span<const fw::MessageEntry<CZQNameCombo>> CZQNameCombo::MessageMap() {
    static constexpr fw::MessageEntry<CZQNameCombo> map[] = {
        fw::On(WM_INITDIALOG, &CZQNameCombo::OnInitDialog),
        fw::BaseMap<CZQNameCombo>(),
        fw::On(WM_SIZE, &CZQNameCombo::OnSize),
        fw::On(WM_MOVE, &CZQNameCombo::OnMove),
        fw::On(WM_SHOWWINDOW, &CZQNameCombo::OnShowWindow),
        fw::On(WM_DESTROY, &CZQNameCombo::OnDestroy),
        fw::On(kNameComboAnchorError, &CZQNameCombo::OnAnchorError),
        fw::On(kNameComboPlaceError, &CZQNameCombo::OnPlaceError),
        fw::On(kNameComboDisableByReadOnly, &CZQNameCombo::OnDisableByReadOnly),
    };
    return map;
}

STDMETHODIMP CZQNameCombo::InterfaceSupportsErrorInfo(REFIID riid) { return riid == IID_IZQNameCombo ? S_OK : S_FALSE; }

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQNameCombo::OnInitDialog(WPARAM, LPARAM) {
    m_pWnd = std::make_unique<CZQNameComboWnd>();
    // Without a subclassed grid, Grid() stays null: cell writes do nothing and m_strText alone
    // carries the name.
    if (!m_pWnd->SubclassDlgItem(IDC_GRID, WindowHandle())) m_pWnd.reset();
    m_errorText.Make(WindowHandle());
    if (m_pWnd) {
        m_pWnd->Initialize(this);
        // Entries and a name given before the control was placed.
        for (const fw::Bstr& name : m_names) AppendEntryToGrid(name.ToNarrow());
        SetCellText(m_strText);
        Layout();
    }
    // A validator given before the control was placed (or chosen by setType) stays.
    if (!m_pValidator)
        (void)::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_ALL, IID_IZQTypeValidator,
                                 m_pValidator.put_void());
    return std::nullopt;  // the base answers FALSE: the container gives the focus
}

std::optional<LRESULT> CZQNameCombo::OnSize(WPARAM, LPARAM) {
    Layout();
    // A control that grows or shrinks in place gets no WM_MOVE: the text keeps to its bottom.
    m_errorText.Place(WindowHandle());
    return 0;
}

std::optional<LRESULT> CZQNameCombo::OnMove(WPARAM, LPARAM) {
    m_errorText.Place(WindowHandle());
    return 0;
}

std::optional<LRESULT> CZQNameCombo::OnShowWindow(WPARAM wParam, LPARAM) {
    // Sent before the change: the control's own visibility is the message's.
    m_errorText.Update(wParam != 0, WindowHandle());
    return std::nullopt;
}

std::optional<LRESULT> CZQNameCombo::OnDestroy(WPARAM, LPARAM) {
    (void)restoreSelection();
    // The text window lives in the container's window, which outlives this dialog.
    m_errorText.Reset();
    return 0;
}

std::optional<LRESULT> CZQNameCombo::OnAnchorError(WPARAM, LPARAM lParam) {
    const HWND anchor = reinterpret_cast<HWND>(lParam);
    // The handle arrives as a plain message parameter, so a null or already destroyed window is
    // ignored and the error text keeps its present anchor.
    if (!anchor || !::IsWindow(anchor)) return 0;
    m_errorText.MakeAnchored(anchor);
    return 0;
}

std::optional<LRESULT> CZQNameCombo::OnPlaceError(WPARAM, LPARAM lParam) {
    // Signed: a control scrolled left or up of its dialog has negative coordinates.
    m_errorText.PlaceAt(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return 0;
}

std::optional<LRESULT> CZQNameCombo::OnDisableByReadOnly(WPARAM, LPARAM lParam) {
    // Only the choice of style is stored. The cell itself is not restyled until the next
    // EnableWindow call reads this flag.
    m_bDisableByReadOnly = static_cast<long>(lParam);
    return 0;
}

// The window object lives on until FinalRelease, longer than its window does, hence the test of
// the handle beside that of the pointer.
CZQNameComboWnd* CZQNameCombo::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

void CZQNameCombo::Layout() {
    if (CZQNameComboWnd* grid = Grid(); grid && WindowHandle()) LayoutOneCellGrid(WindowHandle(), *grid);
}

std::string CZQNameCombo::GetCellText() const {
    CZQNameComboWnd* grid = Grid();
    return grid ? ReadOneCellText(*grid) : m_strText;
}

// Writes the cell alone. Callers set m_strText themselves, which also keeps the name when there is
// no grid.
void CZQNameCombo::SetCellText(const std::string& text) {
    if (CZQNameComboWnd* grid = Grid())
        WriteUnlocked(*grid, TRUE, [&] { grid->SetValueRange(kCell, text, gxOverride, GX_SMART); });
}

void CZQNameCombo::SetCellInterior(COLORREF colour) {
    if (CZQNameComboWnd* grid = Grid())
        WriteUnlocked(*grid, TRUE,
                      [&] { grid->SetStyleRange(kCell, CGXStyle().SetInterior(colour), gxOverride, GX_SMART); });
}

void CZQNameCombo::SetPickFieldColour() {
    if (COLORREF colour = 0; ReadPickFieldColour(m_pApp.get(), colour)) SetCellInterior(colour);
}

void CZQNameCombo::ResetCellColour() { SetCellInterior(m_bDisabled ? kDisabledGrey : kWhite); }

void CZQNameCombo::ClearRejectedText() {
    // The visible error window is the only mark that the present text was refused. setString
    // closes it just when an object results, so it is closed explicitly below.
    if (!m_errorText || !m_errorText.Shown()) return;
    if (!GetCellText().empty()) (void)setString(nullptr);
    ShowErrorWindow(false);
}

// ---------------------------------------------------------------- the list

void CZQNameCombo::AppendEntryToGrid(const std::string& text) {
    CZQNameComboWnd* grid = Grid();
    if (!grid) return;
    CGXStyle style;
    grid->GetStyleRowCol(1, 1, style, gxCopy);
    // The choice list is one string with a line feed between entries: "A\nB" plus "C" becomes
    // "A\nB\nC", while a first entry stands alone without a leading line feed.
    const std::string list =
        style.GetIncludeChoiceList() && !style.GetChoiceList().empty() ? style.GetChoiceList() + "\n" + text : text;
    WriteUnlocked(*grid, TRUE,
                  [&] { grid->SetStyleRange(kCell, CGXStyle().SetChoiceList(list), gxOverride, GX_SMART); });
    // The live list gets the text as one entry of its own. A text such as "A\nB" makes two lines
    // in the choice list but must stay one entry here, or the index given to OnSelChange would no
    // longer fit m_ids.
    grid->AddString(text);
}

STDMETHODIMP CZQNameCombo::AddString(BSTR str, ITApiObj* obj) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId id;
        // An entry without an object, or whose object yields no id, still gets a default id. Both
        // vectors must grow together, because one index serves both.
        if (obj && !ITApiObj2ApiId(obj, id)) id = ApiId();
        fw::Bstr name = fw::Bstr::CopyOf(str);
        m_ids.push_back(id);
        m_names.push_back(std::move(name));
        AppendEntryToGrid(fw::NarrowFromBstr(str));
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::Clear() {
    return fw::ComCall([&]() -> HRESULT {
        // All four places, whatever the texts hold (empty, or a line feed).
        if (CZQNameComboWnd* grid = Grid()) {
            // Deleting from the end keeps the remaining indices valid: three entries go as 2, 1,
            // 0. The count comes from m_names, so this has to run before the vectors are cleared.
            for (size_t i = m_names.size(); i-- > 0;) grid->DeleteString(static_cast<int>(i));
            WriteUnlocked(*grid, TRUE,
                          [&] { grid->SetStyleRange(kCell, CGXStyle().SetChoiceList(""), gxOverride, GX_SMART); });
        }
        m_ids.clear();
        m_names.clear();
        return setString(nullptr);
    });
}

void CZQNameCombo::OnSelChange(int index, const std::string& text) {
    fw::ModuleState state;
    // A negative index, or one past the entries, changes nothing and fires no event.
    if (index < 0 || static_cast<size_t>(index) >= m_ids.size()) return;
    m_pObj.reset();
    if (m_ids[index].isValid()) {
        ITApiObj* reference = nullptr;
        if (ApiId2ITApiObj(m_ids[index], reference) && reference) {
            // attach takes over the returned reference without adding one, so it is released at
            // the end of this block. m_pObj holds its own reference, or stays null if the object
            // lacks the interface.
            const auto owned = fw::ComPtr<ITApiObj>::attach(reference);
            (void)owned->QueryInterface(IID_IMORBComparable, m_pObj.put_void());
        }
    }
    // The cell is written before ValidateText, which reads the name back from it; in the other
    // order the previous text would be judged. A refused entry keeps its text and object, as the
    // verdict here only decides whether the error window closes.
    SetCellText(text);
    m_strText = text;
    long valid = 0;
    ValidateText(valid);
    if (valid) ShowErrorWindow(false);
    if (CZQNameComboWnd* grid = Grid()) {
        // Selecting by index keeps the chosen entry apart from others with the same text.
        // CB_SETCURSEL sends no selection notification, so this does not lead back into
        // OnSelChange.
        if (CGXControl* combo = grid->GetControl(1, 1); combo && combo->GetWindowHandle())
            ::SendMessageW(combo->GetWindowHandle(), CB_SETCURSEL, WPARAM(index), 0);
    }
    Fire_SelectedChange();
}

// ---------------------------------------------------------------- names and objects

void CZQNameCombo::ValidateText(long& status) {
    m_strText = GetCellText();
    // Zero first, so a missing validator counts as a refusal. The validator's HRESULT is dropped,
    // and a failed call shows only through this value.
    status = 0;
    if (!m_pValidator) return;
    const fw::Bstr name = fw::Bstr::FromNarrow(m_strText);
    fw::Bstr error;
    (void)m_pValidator->ValidateName(name.get(), &status, error.receive());
    m_errorText.SetText(error.get());
}

void CZQNameCombo::ReplaceObjectFromText() {
    m_pObj.reset();
    if (!m_pValidator) return;
    const fw::Bstr name = fw::Bstr::FromNarrow(m_strText);
    // A failed call counts as "no object" even if it stored something in the pointer.
    if (FAILED(m_pValidator->CreateValidObject(name.get(), m_pObj.put()))) m_pObj.reset();
}

// A null string empties the text. In existing-object mode the object is rebuilt from the name, and
// the error window closes only if one results; in new-name mode m_pObj is left alone.
STDMETHODIMP CZQNameCombo::setString(BSTR str) {
    return fw::ComCall([&]() -> HRESULT {
        m_strText = fw::NarrowFromBstr(str);
        SetCellText(m_strText);
        if (m_bExistObj) {
            ReplaceObjectFromText();
            if (m_pObj) ShowErrorWindow(false);
        }
        return S_OK;
    });
}

// Returns the stored text, which OnModify and OnEndEdit refresh from the cell, not the cell
// itself.
STDMETHODIMP CZQNameCombo::getString(BSTR* str) {
    FW_RETURN_HR_IF_NULL(E_POINTER, str);
    return fw::ComCall([&]() -> HRESULT { return fw::NarrowToBstrOut(m_strText, str); });
}

// No object, or one without ITApiObj, still gives S_OK, with *obj null; callers have to test the
// pointer.
STDMETHODIMP CZQNameCombo::get(ITApiObj** obj) {
    FW_RETURN_HR_IF_NULL(E_POINTER, obj);
    return fw::ComCall([&]() -> HRESULT {
        *obj = nullptr;
        if (m_pObj) (void)m_pObj->QueryInterface(IID_ITApiObj, reinterpret_cast<void**>(obj));
        return S_OK;
    });
}

// More than a query: ValidateText reloads m_strText from the cell and replaces the error message,
// though it neither shows nor hides the window.
STDMETHODIMP CZQNameCombo::IsValidName(long* status) {
    FW_RETURN_HR_IF_NULL(E_POINTER, status);
    return fw::ComCall([&]() -> HRESULT {
        ValidateText(*status);
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::SetObject(IMORBComparable* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        if (pObj != m_pObj.get()) m_pObj = fw::ComPtr<IMORBComparable>(pObj);
        // A null object only drops the old one; text, cell and error window stay as they are.
        if (!m_pObj) return S_OK;
        ApiId id;
        if (const auto reference = m_pObj.try_query<ITApiObj>(); !reference || !ITApiObj2ApiId(reference.get(), id))
            id = ApiId();
        // An object without an id is no entry's, not even one added without an object.
        const auto entry = id.isValid() ? std::find(m_ids.begin(), m_ids.end(), id) : m_ids.end();
        std::string text;
        // The entry's own text wins over the validator's name: an id equal to m_ids[1] gives
        // m_names[1]. If neither source has a name, the object is kept and the cell becomes empty.
        if (entry != m_ids.end()) {
            text = m_names[static_cast<size_t>(entry - m_ids.begin())].ToNarrow();
        } else if (m_pValidator) {
            fw::Bstr name;
            if (SUCCEEDED(m_pValidator->CreateValidName(m_pObj.get(), name.receive()))) text = name.ToNarrow();
        }
        ShowErrorWindow(false);
        m_strText = text;
        SetCellText(m_strText);
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::setType(long existObj) {
    return fw::ComCall([&]() -> HRESULT {
        m_bExistObj = existObj != 0;
        // This also discards a validator given through SetTypeValidator, so a caller wanting its
        // own must set it after setType. If creation fails none is left, and ValidateText then
        // refuses every name.
        m_pValidator.reset();
        const CLSID& clsid = m_bExistObj ? CLSID_ZQMirvexValidator : CLSID_ZQNewMirvexObjValidator;
        return ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IZQTypeValidator, m_pValidator.put_void());
    });
}

STDMETHODIMP CZQNameCombo::SetTypeValidator(IZQTypeValidator* pValidator) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pValidator);
    return fw::ComCall([&]() -> HRESULT {
        if (pValidator != m_pValidator.get()) m_pValidator = fw::ComPtr<IZQTypeValidator>(pValidator);
        return S_OK;
    });
}

// Typing: every change of the cell other than a list choice.
void CZQNameCombo::OnModify() {
    fw::ModuleState state;
    long status = 0;
    ValidateText(status);
    if (status) {
        // The object is settled before the event is fired, so a listener that calls get from its
        // handler receives the one belonging to the new text.
        if (m_bExistObj) ReplaceObjectFromText();
        ShowErrorWindow(false);
        Fire_TypeValid();
    } else {
        // A refused text loses its object but stays in the cell, so the user can go on typing. It
        // is removed only when editing or the pick session ends.
        m_pObj.reset();
        ShowErrorWindow(true);
        Fire_TypeInvalid();
    }
}

void CZQNameCombo::OnEndEdit() {
    fw::ModuleState state;
    ClearRejectedText();
    m_strText = GetCellText();
    Fire_KillFocus();
}

void CZQNameCombo::OnGridFocus() {
    fw::ModuleState state;
    (void)setFocus();
    Fire_setFocus();
}

void CZQNameCombo::FireProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The key event is number 8 here, because 7 is already this control's pick event; the name
    // edit fires its key event as 7.
    Point(1).FireEvent(8, nMessage, nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------- window state

STDMETHODIMP CZQNameCombo::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        // Recorded even without a grid, since setFocus and Picked test it before they do any pick
        // work.
        m_bDisabled = !bEnable;
        if (CZQNameComboWnd* grid = Grid()) {
            CGXStyle style;
            // Only one of the two attributes is written. With the flag set, EnableWindow(0) makes
            // the cell read-only and grey but leaves its enabled attribute untouched.
            if (m_bDisableByReadOnly) style.SetReadOnly(!bEnable);
            else style.SetEnabled(bEnable);
            style.SetInterior(bEnable ? kWhite : kDisabledGrey);
            WriteUnlocked(*grid, TRUE, [&] { grid->SetStyleRange(kCell, style, gxOverride, GX_SMART); });
        }
        m_bEnabled = bEnable;
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    return fw::ComCall([&]() -> HRESULT {
        *bIsEnabled = m_bEnabled;
        return S_OK;
    });
}

// ---------------------------------------------------------------- picking

STDMETHODIMP CZQNameCombo::setFocus() {
    return fw::ComCall([&]() -> HRESULT {
        if (CZQNameComboWnd* grid = Grid()) {
            grid->SetCurrentCell(1, 1, 10);
            // The kit refuses a read-only or disabled cell here.
            if (CGXControl* combo = grid->GetCurrentCellControl(); dynamic_cast<CGXComboBox*>(combo)) {
                if (!combo->IsActive()) (void)grid->StartEditing();
                combo->Refresh();
            }
        }
        // The pick level is applied before the early return below, so it changes in new-name mode
        // too. That is why restoreSelection restores it outside its own condition.
        ApplyCommandPickLevel();
        m_errorText.Invalidate();
        if (!m_bExistObj || m_bDisabled || !m_pApp) return S_OK;
        SetPickFieldColour();
        const HRESULT hr = m_pick.Advise();
        // Only an exact S_OK activates the controller; another success code, such as S_FALSE, is
        // returned to the caller without activation.
        if (hr == S_OK && m_pick.Controler()) (void)m_pick.Controler()->activate(m_pApp.get());
        return hr;
    });
}

STDMETHODIMP CZQNameCombo::restoreSelection() {
    return fw::ComCall([&]() -> HRESULT {
        // Reached on Tab, on WM_DESTROY and again from FinalRelease, so every step must bear
        // repetition. Once the dialog is gone the cell steps find no grid and do nothing.
        if (m_bExistObj && m_pick.Controler()) {
            ClearRejectedText();
            (void)m_pick.Controler()->deactivate();
            ResetCellColour();
            (void)m_pick.Unadvise();
        }
        RestorePickLevel();
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::setCursor(IPicture* pIPicture) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(m_pick.EnsureControler());
        (void)m_pick.Controler()->setCursor(pIPicture);
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return fw::ComCall([&]() -> HRESULT {
        if (FAILED(m_pick.EnsureControler())) return E_FAIL;
        return m_pick.Controler()->SetPickProviders(pTempSelectionClients);
    });
}

STDMETHODIMP CZQNameCombo::setApplication(IHBXApplication* pApplication) {
    return fw::ComCall([&]() -> HRESULT {
        // Read only by setFocus, so a new application counts from the next focus on; with null no
        // pick is started.
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        return S_OK;
    });
}

// The qualified name is needed: an unqualified call would call this same method again.
STDMETHODIMP CZQNameCombo::get_commandPickLevel(long* pVal) { return CZQControlBase::get_commandPickLevel(pVal); }
STDMETHODIMP CZQNameCombo::put_commandPickLevel(long newVal) { return CZQControlBase::put_commandPickLevel(newVal); }

STDMETHODIMP CZQNameCombo::Picked(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&]() -> HRESULT {
        fw::ComPtr<IMORBComparable> candidate;
        if (!Grid() || m_bDisabled || !PickedObject(pInfo, candidate)) return S_OK;

        long valid = 0;
        fw::Bstr error;
        if (m_pValidator) (void)m_pValidator->ValidateObject(candidate.get(), &valid, error.receive());
        // `valid` can be non-zero only if a validator was asked, so m_pValidator needs no second
        // test here. If naming fails, the object is still accepted, with an empty text.
        if (valid) {
            m_pObj = candidate;
            fw::Bstr name;
            if (FAILED(m_pValidator->CreateValidName(m_pObj.get(), name.receive()))) name.reset();
            m_strText = name.ToNarrow();
            SetCellText(m_strText);
            ShowErrorWindow(false);
        } else {
            m_strText.clear();
            SetCellText(m_strText);
            m_pObj.reset();
            // A refusal with a message shows it, and one without a message closes the window.
            // Either way the text is emptied, unlike a refused typed name, which stays.
            if (!error.empty()) m_errorText.SetText(error.get());
            ShowErrorWindow(!error.empty());
        }
        // Fired for refused picks too; a listener can tell them apart because get then yields
        // null.
        Fire_Pick(pInfo);
        return S_OK;
    });
}

STDMETHODIMP CZQNameCombo::Deactivated() {
    return fw::ComCall([&]() -> HRESULT {
        ClearRejectedText();
        ResetCellColour();
        // The controller has ended the session itself, so it is not told to deactivate. The result
        // is held back until the pick level is restored, which must happen even if Unadvise fails.
        const HRESULT hr = m_pick.Unadvise();
        RestorePickLevel();
        return hr;
    });
}
