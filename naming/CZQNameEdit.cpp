/*
 * Runs a one-cell edit control that ties a name to a host object. Typing goes from OnModify
 * through ValidateText, whose verdict settles m_pObj, the error window and the event; a picked or
 * set object goes the other way and is turned into a name by the validator. setFocus opens the
 * pick session, and restoreSelection or Deactivated closes it. Text and validator are held in
 * members, so they can be given before the dialog exists.
 */
#include "naming/CZQNameEdit.h"

#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "naming/CZQEditWnd.h"
#include "naming/NameControlUtils.h"
#include "resources/resource.h"
#include "common/CellColours.h"

namespace {

const CGXRange kCell(1, 1);

}  // namespace

CZQNameEdit::CZQNameEdit()
    : CompositeControl(CLSID_ZQNameEdit, IDD_ZQNAMEEDIT, &DIID__IZQNameEditEvents, &DIID__IZQPickControlerEvents) {}

CZQNameEdit::~CZQNameEdit() = default;

HRESULT CZQNameEdit::FinalConstruct() {
    FW_RETURN_IF_FAILED(m_pick.Create(static_cast<IZQPickControlerEvents*>(this)));
    return CompositeControlBase::FinalConstruct();
}

void CZQNameEdit::FinalRelease() {
    fw::ModuleState state;
    // The controller's events no longer reach this object.
    m_pick.Detach();
    CompositeControlBase::FinalRelease();  // the dialog goes first: WM_DESTROY restores the selection
    // Released while waiting for a pick without a dialog (never placed, or already gone):
    // the host's focus and the controller's advise end here all the same.
    (void)restoreSelection();
    // Released after restoreSelection, which may still deactivate the controller and, through
    // setString, ask the validator for an object.
    m_pick.Release();
    m_pApp.reset();
    m_pValidator.reset();
    m_pObj.reset();
    m_errorText.Reset();
    m_pWnd.reset();
}

HRESULT CZQNameEdit::QueryInterfaceExtra(REFIID riid, void** ppv) { return QueryPickEvents(riid, ppv); }

std::span<const fw::MessageEntry<CZQNameEdit>> CZQNameEdit::MessageMap() {
    static constexpr fw::MessageEntry<CZQNameEdit> map[] = {
        fw::On(WM_INITDIALOG, &CZQNameEdit::OnInitDialog),
        fw::BaseMap<CZQNameEdit>(),
        fw::On(WM_SIZE, &CZQNameEdit::OnSize),
        fw::On(WM_MOVE, &CZQNameEdit::OnMove),
        fw::On(WM_SHOWWINDOW, &CZQNameEdit::OnShowWindow),
        fw::On(WM_DESTROY, &CZQNameEdit::OnDestroy),
    };
    return map;
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQNameEdit::OnInitDialog(WPARAM, LPARAM) {
    m_pWnd = std::make_unique<CZQEditWnd>();
    if (!m_pWnd->SubclassDlgItem(IDC_GRID, WindowHandle())) m_pWnd.reset();
    // The wish may have been changed through CreateErrorWindow before this point; when it is off,
    // the control runs without an error window.
    if (m_bShowErrorWnd) m_errorText.Make(WindowHandle());
    if (m_pWnd) {
        m_pWnd->Initialize(this);
        SetCellText(m_strText);  // a name given before the control was placed
        Layout();
    }
    // A validator given before the control was placed (or chosen by setType) stays.
    if (!m_pValidator)
        (void)::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_ALL, IID_IZQTypeValidator,
                                 m_pValidator.put_void());
    return std::nullopt;  // the base answers FALSE: the container gives the focus
}

std::optional<LRESULT> CZQNameEdit::OnSize(WPARAM, LPARAM) {
    Layout();
    // A control that grows or shrinks in place gets no WM_MOVE: the text keeps to its bottom.
    m_errorText.Place(WindowHandle());
    return 0;
}

std::optional<LRESULT> CZQNameEdit::OnMove(WPARAM, LPARAM) {
    m_errorText.Place(WindowHandle());
    return 0;
}

std::optional<LRESULT> CZQNameEdit::OnShowWindow(WPARAM wParam, LPARAM) {
    // Sent before the change: the control's own visibility is the message's.
    m_errorText.Update(wParam != 0, WindowHandle());
    return std::nullopt;
}

std::optional<LRESULT> CZQNameEdit::OnDestroy(WPARAM, LPARAM) {
    (void)restoreSelection();
    // The text window lives in the container's window, which outlives this dialog.
    m_errorText.Reset();
    return 0;
}

// A grid whose window is gone counts as none. Callers then fall back on m_strText or skip the cell
// work.
CZQEditWnd* CZQNameEdit::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

void CZQNameEdit::Layout() {
    if (CZQEditWnd* grid = Grid(); grid && WindowHandle()) LayoutOneCellGrid(WindowHandle(), *grid);
}

// Falling back on the stored text lets ValidateText and getString work before the control is
// placed.
std::string CZQNameEdit::GetCellText() const {
    CZQEditWnd* grid = Grid();
    return grid ? ReadOneCellText(*grid) : m_strText;
}

void CZQNameEdit::SetCellText(const std::string& text) {
    if (CZQEditWnd* grid = Grid())
        WriteUnlocked(*grid, m_bDisabled, [&] { grid->SetValueRange(kCell, text, gxOverride, GX_SMART); });
}

void CZQNameEdit::SetCellInterior(COLORREF colour) {
    if (CZQEditWnd* grid = Grid())
        WriteUnlocked(*grid, m_bDisabled,
                      [&] { grid->SetStyleRange(kCell, CGXStyle().SetInterior(colour), gxOverride, GX_SMART); });
}

void CZQNameEdit::SetPickFieldColour() {
    if (COLORREF colour = 0; ReadPickFieldColour(m_pApp.get(), colour)) SetCellInterior(colour);
}

void CZQNameEdit::ResetCellColour() { SetCellInterior(kWhite); }

void CZQNameEdit::ClearRejectedText() {
    // A refused text is recognised by the visible error window alone. When CreateErrorWindow has
    // switched that window off, nothing counts as refused here and the text stays in the cell.
    if (!m_errorText || !m_errorText.Shown()) return;
    if (!GetCellText().empty()) (void)setString(nullptr);
    ShowErrorWindow(false);
}

// ---------------------------------------------------------------- names and objects

// Reads the cell into m_strText and asks the validator; the error text window gets the
// validator's text (its visibility is the caller's). Without a validator no name is valid.
// With `resolving` (the validator itself), *object is the object of an accepted name too.
HRESULT CZQNameEdit::ValidateText(long& status, IZQNameResolvingValidator* resolving,
                                  fw::ComPtr<IMORBComparable>* object) {
    m_strText = GetCellText();
    status = 0;
    if (!m_pValidator) {
        // Clears the message of an earlier check, which would otherwise stand beside a verdict it
        // does not belong to.
        m_errorText.SetText(nullptr);
        return S_OK;
    }
    const fw::Bstr name = fw::Bstr::FromNarrow(m_strText);
    fw::Bstr error;
    // Callers that pass only a status, such as IsValidName, take the plain branch and leave all
    // objects alone. The validator's HRESULT is dropped in both branches, so status, set to 0
    // above, is the only verdict callers get.
    if (resolving && object) (void)resolving->ValidateNameToObject(name.get(), &status, error.receive(), object->put());
    else (void)m_pValidator->ValidateName(name.get(), &status, error.receive());
    m_errorText.SetText(error.get());
    return S_OK;
}

// m_pObj becomes the object the validator makes from m_strText, or null.
void CZQNameEdit::ReplaceObjectFromText() {
    m_pObj.reset();
    if (!m_pValidator) return;
    const fw::Bstr name = fw::Bstr::FromNarrow(m_strText);
    if (FAILED(m_pValidator->CreateValidObject(name.get(), m_pObj.put()))) m_pObj.reset();
}

STDMETHODIMP CZQNameEdit::setString(BSTR str) {
    return fw::ComCall([&]() -> HRESULT {
        m_strText = fw::NarrowFromBstr(str);
        SetCellText(m_strText);
        // OnModify sets this flag, so it is cleared after the cell write; a change reported during
        // that write cannot leave the text marked as typed by the user.
        m_bModified = false;
        if (m_bExistObj) {
            ReplaceObjectFromText();
            if (m_pObj) {
                ShowErrorWindow(false);
            } else {
                // No object does not yet mean a refused name: the validator may accept the name
                // and still make nothing from it. So it is asked again, and an accepted name
                // closes the error window. A refused one gets its new message but does not open
                // the window.
                long status = 0;
                (void)ValidateText(status);
                if (status) ShowErrorWindow(false);
            }
        }
        return S_OK;
    });
}

// Reads the live cell, unlike the name combo, which returns its stored text; without a grid the
// stored text is returned.
STDMETHODIMP CZQNameEdit::getString(BSTR* str) {
    FW_RETURN_HR_IF_NULL(E_POINTER, str);
    return fw::ComCall([&]() -> HRESULT { return fw::NarrowToBstrOut(GetCellText(), str); });
}

STDMETHODIMP CZQNameEdit::get(ITApiObj** obj) {
    FW_RETURN_HR_IF_NULL(E_POINTER, obj);
    return fw::ComCall([&]() -> HRESULT {
        *obj = nullptr;
        if (m_pObj) (void)m_pObj->QueryInterface(IID_ITApiObj, reinterpret_cast<void**>(obj));
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::GetComparableObj(IMORBComparable** ppObj) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
    return fw::ComCall([&]() -> HRESULT {
        *ppObj = nullptr;
        // An absent object is an error here, with *ppObj already null, whereas get answers S_OK
        // and a null pointer for the same state.
        FW_RETURN_HR_IF_NULL(E_POINTER, m_pObj);
        return m_pObj.copy_to(ppObj);
    });
}

STDMETHODIMP CZQNameEdit::IsValidName(long* status) {
    FW_RETURN_HR_IF_NULL(E_POINTER, status);
    return fw::ComCall([&]() -> HRESULT { return ValidateText(*status); });
}

STDMETHODIMP CZQNameEdit::SetObject(IMORBComparable* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        m_pObj = fw::ComPtr<IMORBComparable>(pObj);
        // With a null object, or without a validator to name it, the text and the error window
        // keep their state; only m_pObj has changed.
        if (!m_pObj || !m_pValidator) return S_OK;
        fw::Bstr name;
        // If the validator cannot name the object, the object is kept beside the old text. The
        // name combo empties its text in that case.
        if (SUCCEEDED(m_pValidator->CreateValidName(m_pObj.get(), name.receive()))) {
            m_strText = name.ToNarrow();
            SetCellText(m_strText);
            m_bModified = false;
            ShowErrorWindow(false);
        }
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::setType(long existObj) {
    return fw::ComCall([&]() -> HRESULT {
        m_bExistObj = existObj != 0;
        // The old validator goes first, including one given through SetTypeValidator. If creation
        // fails none remains, the caller gets the HRESULT, and later names are refused. The
        // present text is not checked again here.
        m_pValidator.reset();
        const CLSID& clsid = m_bExistObj ? CLSID_ZQMirvexValidator : CLSID_ZQNewMirvexObjValidator;
        return ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IZQTypeValidator, m_pValidator.put_void());
    });
}

STDMETHODIMP CZQNameEdit::SetTypeValidator(IZQTypeValidator* pValidator) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pValidator);
    return fw::ComCall([&]() -> HRESULT {
        // Only the validator changes. m_bExistObj, the text and the object stay, and the new rules
        // apply from the next check on.
        if (pValidator != m_pValidator.get()) m_pValidator = fw::ComPtr<IZQTypeValidator>(pValidator);
        return S_OK;
    });
}

// Typing: every change of the cell. A validator that makes the object of an accepted name
// with its verdict is asked once; any other is asked again for the object.
void CZQNameEdit::OnModify() {
    fw::ModuleState state;
    m_bModified = true;
    long status = 0;
    // Null in new-name mode, or when the validator lacks this interface; ValidateText then takes
    // its plain branch and `object` stays null.
    const auto resolving = m_bExistObj && m_pValidator ? m_pValidator.try_query<IZQNameResolvingValidator>()
                                                       : fw::ComPtr<IZQNameResolvingValidator>();
    fw::ComPtr<IMORBComparable> object;
    (void)ValidateText(status, resolving.get(), &object);
    if (status) {
        // Asking once saves a second look-up on every keystroke. The result may be null even for
        // an accepted name, and m_pObj is then null too. It is set before the event, so a listener
        // calling get sees the new object.
        if (resolving) m_pObj = std::move(object);
        else if (m_bExistObj) ReplaceObjectFromText();
        ShowErrorWindow(false);
        Fire_TypeValid();
        m_strLastText = m_strText;
    } else {
        // The refused text itself stays in the cell for further typing; only its object is
        // dropped.
        m_pObj.reset();
        ShowErrorWindow(true);
        Fire_TypeInvalid();
    }
}

void CZQNameEdit::OnEndEdit() {
    fw::ModuleState state;
    // The refused text goes first, and the event comes last, so a listener that reads the name
    // while handling it gets the final text, empty after a refusal.
    ClearRejectedText();
    m_strText = GetCellText();
    m_strLastText = m_strText;
    Fire_KillFocus();
}

void CZQNameEdit::OnGridFocus() {
    fw::ModuleState state;
    (void)setFocus();
    Fire_setFocus();
}

void CZQNameEdit::FireProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    Point(1).FireEvent(7, nMessage, nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------- window state

STDMETHODIMP CZQNameEdit::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        // Kept even without a grid, because setFocus and Picked test it. The cell is locked by
        // read-only alone; the name combo can switch the enabled attribute instead.
        m_bDisabled = !bEnable;
        if (CZQEditWnd* grid = Grid()) {
            WriteUnlocked(*grid, TRUE, [&] {
                grid->SetStyleRange(kCell,
                                    CGXStyle().SetReadOnly(!bEnable).SetInterior(bEnable ? kWhite : kDisabledGrey),
                                    gxOverride, GX_SMART);
            });
        }
        m_bEnabled = bEnable;
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    return fw::ComCall([&]() -> HRESULT {
        *bIsEnabled = m_bEnabled;
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::CreateErrorWindow(long show) {
    return fw::ComCall([&]() -> HRESULT {
        // Before the control has a window only the wish is kept: WM_INITDIALOG makes the window.
        if (WindowHandle()) {
            // The old wish is compared with the new one, so repeated calls do no work: a second
            // call with 1 makes no second window. For the same reason m_bShowErrorWnd is assigned
            // only after both tests.
            if (show && !m_bShowErrorWnd) m_errorText.Make(WindowHandle());
            if (!show && m_bShowErrorWnd) m_errorText.Reset();
        }
        m_bShowErrorWnd = show;
        return S_OK;
    });
}

// ---------------------------------------------------------------- picking

STDMETHODIMP CZQNameEdit::setFocus() {
    return fw::ComCall([&]() -> HRESULT {
        if (CZQEditWnd* grid = Grid()) FocusOneEditCell(*grid);
        // Applied before the early return, so the level changes even when no pick starts;
        // RestorePickLevel in restoreSelection therefore stands outside that method's condition.
        ApplyCommandPickLevel();
        m_errorText.Invalidate();
        if (!m_bExistObj || m_bDisabled || !m_pApp) return S_OK;
        SetPickFieldColour();
        const HRESULT hr = m_pick.Advise();
        // Activation needs exactly S_OK from Advise; any other result goes back to the caller and
        // the controller is not activated.
        if (hr == S_OK && m_pick.Controler()) (void)m_pick.Controler()->activate(m_pApp.get());
        return hr;
    });
}

STDMETHODIMP CZQNameEdit::restoreSelection() {
    return fw::ComCall([&]() -> HRESULT {
        // Tells the controller to deactivate before the connection to its events is cut.
        // WM_DESTROY and FinalRelease both come here, so a second run must do no harm; by then the
        // cell steps find no grid.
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

STDMETHODIMP CZQNameEdit::setCursor(IPicture* pIPicture) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(m_pick.EnsureControler());
        (void)m_pick.Controler()->setCursor(pIPicture);
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return fw::ComCall([&]() -> HRESULT {
        // A missing controller is reported as E_POINTER here, where the name combo reports E_FAIL;
        // callers that compare codes see the difference.
        if (FAILED(m_pick.EnsureControler())) return E_POINTER;
        return m_pick.Controler()->SetPickProviders(pTempSelectionClients);
    });
}

STDMETHODIMP CZQNameEdit::SetPickConverter(IZQPickConverter* pPickConverter) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pPickConverter);
    // A null converter gives E_POINTER and any other E_NOTIMPL; the converter is not stored.
    return fw::ComCall([&]() -> HRESULT { return E_NOTIMPL; });
}

STDMETHODIMP CZQNameEdit::EnablePickOfTransientObj(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        // S_OK is returned even if no controller could be had, so callers cannot learn from the
        // result whether the setting took hold.
        if (SUCCEEDED(m_pick.EnsureControler())) (void)m_pick.Controler()->EnablePickOfTransientObj(bEnable);
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::setApplication(IHBXApplication* pApplication) {
    return fw::ComCall([&]() -> HRESULT {
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::get_commandPickLevel(long* pVal) { return CZQControlBase::get_commandPickLevel(pVal); }
STDMETHODIMP CZQNameEdit::put_commandPickLevel(long newVal) { return CZQControlBase::put_commandPickLevel(newVal); }

STDMETHODIMP CZQNameEdit::Picked(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&]() -> HRESULT {
        fw::ComPtr<IMORBComparable> candidate;
        // No grid is required, unlike in the name combo: a pick taken before the control is placed
        // is stored in m_strText, and OnInitDialog shows it later. A disabled control ignores the
        // pick without an event.
        if (m_bDisabled || !PickedObject(pInfo, candidate)) return S_OK;

        long valid = 0;
        fw::Bstr error;
        if (m_pValidator) (void)m_pValidator->ValidateObject(candidate.get(), &valid, error.receive());
        if (valid) {
            m_pObj = candidate;
            fw::Bstr name;
            // `valid` is non-zero only after a validator was asked, so the pointer is good here.
            // An object that cannot be named is accepted with an empty text.
            if (FAILED(m_pValidator->CreateValidName(m_pObj.get(), name.receive()))) name.reset();
            m_strText = name.ToNarrow();
            SetCellText(m_strText);
            ShowErrorWindow(false);
        } else {
            SetCellText("");
            m_pObj.reset();
            if (m_errorText) {
                if (!error.empty()) m_errorText.SetText(error.get());
                // Without a message there is nothing to show, so the window closes and the emptied
                // cell is the only sign of the refusal.
                ShowErrorWindow(!error.empty());
            }
        }
        // Fired after accepted and refused picks alike, once m_pObj is settled; get yields null
        // after a refusal.
        Fire_Pick(pInfo);
        return S_OK;
    });
}

STDMETHODIMP CZQNameEdit::Deactivated() {
    return fw::ComCall([&]() -> HRESULT {
        ClearRejectedText();
        ResetCellColour();
        // The result is kept so that the pick level is restored even when Unadvise fails.
        const HRESULT hr = m_pick.Unadvise();
        RestorePickLevel();
        return hr;
    });
}
