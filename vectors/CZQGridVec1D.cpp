/*
 * Runs a dialog whose single grid cell edits one number. WM_INITDIALOG creates the grid window,
 * ties it to the utilities and sets up the cell; until then, and again once the window is gone,
 * Grid() is null and the methods that need it answer E_FAIL. A value set by the host takes two
 * ways: the utilities write the cell's text, and the grid window keeps the unrounded number that
 * getVal returns. Focus can come from the host or from the grid, and m_bSettingFocus keeps the two
 * from calling each other in a circle.
 */
#include "vectors/CZQGridVec1D.h"

#include "HostWindows.h"
#include "common/WindowUtils.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "vectors/CZQGridWnd1D.h"
#include "vectors/VectorMessage.h"
#include "common/CellColours.h"

namespace {

const CGXRange kCell(1, 1);

}  // namespace

CZQGridVec1D::CZQGridVec1D() : CompositeControl(CLSID_ZQGridVec1D, IDD_ZQGRIDVEC1D, &DIID__IZQGridVec1DEvents) {}

CZQGridVec1D::~CZQGridVec1D() = default;

void CZQGridVec1D::FinalRelease() {
    fw::ModuleState state;
    // The dialog goes in the base's FinalRelease, so the grid object must outlive that call; it is
    // freed only afterwards.
    CompositeControlBase::FinalRelease();
    m_pErrorWnd.reset();
    m_pWnd.reset();
}

std::span<const fw::MessageEntry<CZQGridVec1D>> CZQGridVec1D::MessageMap() {
    static constexpr fw::MessageEntry<CZQGridVec1D> map[] = {
        fw::On(WM_INITDIALOG, &CZQGridVec1D::OnInitDialog),
        fw::BaseMap<CZQGridVec1D>(),
        fw::On(WM_SIZE, &CZQGridVec1D::OnSize),
        fw::On(WM_MOUSEWHEEL, &CZQGridVec1D::OnMouseWheel),
        fw::On(WM_MOVE, &CZQGridVec1D::OnMove),
        fw::On(WM_KILLFOCUS, &CZQGridVec1D::OnKillFocus),
        fw::On(WM_DESTROY, &CZQGridVec1D::OnDestroy),
    };
    return map;
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQGridVec1D::OnInitDialog(WPARAM, LPARAM) {
    m_pWnd = std::make_unique<CZQGridWnd1D>();
    if (!m_pWnd->SubclassDlgItem(IDC_GRID, WindowHandle())) {
        // Without a window the object is dropped, so Grid() stays null and later calls answer
        // E_FAIL instead of using a dead grid.
        m_pWnd.reset();
        return FALSE;
    }
    // The grid must know its control and the utilities their grid before initialize runs below,
    // since that call sets the unit type and the cell through them.
    m_pWnd->Initialize(this);
    m_utilities.SetGrid(m_pWnd.get());
    m_utilities.RegisterSpinControl(true);
    m_pErrorWnd = CreateErrorTextWindow(WindowHandle());
    (void)initialize(-1);
    return FALSE;  // handled here alone; the container gives the focus
}

std::optional<LRESULT> CZQGridVec1D::OnSize(WPARAM, LPARAM) {
    Layout();
    PlaceErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQGridVec1D::OnMove(WPARAM, LPARAM) {
    PlaceErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQGridVec1D::OnDestroy(WPARAM, LPARAM) {
    // The text window is a child of the host's dialog: it goes with this control's window.
    m_pErrorWnd.reset();
    return 0;
}

CZQGridWnd1D* CZQGridVec1D::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

void CZQGridVec1D::Layout() {
    CZQGridWnd1D* grid = Grid();
    if (!grid || !WindowHandle()) return;
    RECT client{};
    ::GetClientRect(WindowHandle(), &client);
    ::MoveWindow(grid->GetSafeHwnd(), client.left, client.top, client.right - client.left, client.bottom - client.top,
                 TRUE);
    // Measured after the move, and on the grid itself: a border makes its client area smaller than
    // the dialog's. A grid 100 wide with a border of 1 on each side gets a column of 98, so the
    // one cell fills it exactly.
    RECT inner{};
    ::GetClientRect(grid->GetSafeHwnd(), &inner);
    grid->SetRowHeight(1, 1, inner.bottom - inner.top);
    grid->SetColWidth(1, 1, inner.right - inner.left);
}

void CZQGridVec1D::PlaceErrorWindow() { PlaceVectorMessage(m_pErrorWnd.get(), WindowHandle()); }

void CZQGridVec1D::ShowMessage() { ShowVectorMessage(m_pErrorWnd.get(), m_utilities, WindowHandle()); }

void CZQGridVec1D::HideMessage() {
    if (m_pErrorWnd) m_pErrorWnd->ShowWindow(SW_HIDE);
}

void CZQGridVec1D::OnGridFocus() {
    // setFocus moves the focus into the grid, which can lead back here while the flag is set.
    // Returning then stops the recursion, and it also means that a focus change made by the host's
    // own setFocus call raises no event from here.
    if (m_bSettingFocus) return;
    fw::ModuleState state;
    (void)setFocus();
    FireSetFocus();
}

// ---------------------------------------------------------------- IZQGridVec1D

STDMETHODIMP CZQGridVec1D::initialize(long type) {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd1D* grid = Grid();
        if (!grid) return E_FAIL;
        // The row and the column must exist before Layout sizes them. Row 0 and column 0 are the
        // headers; at size 0 they vanish and only cell (1, 1) shows.
        grid->WriteUnlocked([&] {
            grid->SetRowCount(1, GX_SMART);
            grid->SetColCount(1, GX_SMART);
            grid->SetColWidth(0, 0, 0);
            grid->SetRowHeight(0, 0, 0);
        });
        Layout();
        FW_RETURN_IF_FAILED(setType(type));
        m_utilities.InitCell("1DVec", 1, 1);
        // The editor is opened by the first successful run only, normally the one from
        // OnInitDialog. A host that calls initialize again to change the type does not open it
        // anew.
        if (!m_bCellInitialized) {
            grid->SetCurrentCell(1, 1, GX_DISPLAYEDITWND | GX_UPDATENOW);
            m_bCellInitialized = true;
        }
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::getVal(double* val) {
    // Past this check the caller's value is written in either case: 0.0 goes with E_FAIL when
    // there is no grid.
    FW_RETURN_HR_IF_NULL(E_POINTER, val);
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd1D* grid = Grid();
        *val = grid ? grid->GetExactValue() : 0.0;
        return grid ? S_OK : E_FAIL;
    });
}

STDMETHODIMP CZQGridVec1D::setVal(double val) {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd1D* grid = Grid();
        if (!grid) return E_FAIL;
        m_utilities.SetValue(val, 1, 1);
        HideMessage();
        // Stored after the cell text, so what getVal reads next is the number as given and not its
        // rounded form.
        grid->SetExactValue(val);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::setType(long type) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        m_utilities.SetUnitType(type, 1, 1);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::setFocus() {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd1D* grid = Grid();
        if (!grid) return E_FAIL;
        m_bSettingFocus = true;
        // Clears the flag on every way out, an exception included. Left set, it would make
        // OnGridFocus ignore all later focus changes.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_bSettingFocus};
        grid->SetCurrentCell(1, 1, GX_SCROLLINVIEW | GX_SMART);
        // A disabled cell is not edited: its grey stays in view.
        CGXControl* editor = grid->IsCellReadOnly(1, 1) ? nullptr : grid->GetCurrentCellControl();
        // No editor is no error: a read-only cell becomes the current cell and the call still
        // answers S_OK.
        if (editor) {
            editor->SetActive(TRUE);
            // The range 0 to -1 selects the whole text, so the first key typed replaces the old
            // number.
            if (HWND edit = editor->GetWindowHandle()) {
                // An editor opened at set-up without the focus gets it now.
                if (::GetFocus() != edit) ::SetFocus(edit);
                ::SendMessageA(edit, EM_SETSEL, 0, -1);
                ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
            }
            editor->Refresh();
        }
        if (m_pErrorWnd) m_pErrorWnd->Invalidate();
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd1D* grid = Grid();
        if (!grid) return E_FAIL;
        // The window itself stays enabled; only the cell turns read-only and grey. The lock has to
        // be lifted because the cell may already be read-only when it is enabled again.
        grid->WriteUnlocked([&] {
            grid->SetStyleRange(kCell, CGXStyle().SetReadOnly(!bEnable).SetInterior(bEnable ? kWhite : kDisabledGrey),
                                gxOverride, GX_SMART);
        });
        // A disabled cell shows grey, not an editor over it.
        if (!bEnable) grid->CancelEditing();
        // Kept as passed: IsWindowEnabled hands back this very number, not a normalised TRUE.
        m_bEnabled = bEnable;
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::setStepSize(double stepSize) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        m_utilities.SetStepSize(stepSize, 1, 1);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::IsDataValid(long* bResult) {
    // Once past this check the result starts at 0, so a call that fails without a grid reads as
    // not valid.
    FW_RETURN_HR_IF_NULL(E_POINTER, bResult);
    return fw::ComCall([&]() -> HRESULT {
        *bResult = 0;
        if (!Grid()) return E_FAIL;
        m_utilities.IsDataValid(bResult, 1, 1);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::setLowerBound(double min) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        // S_OK and S_FALSE both pass SUCCEEDED, so a caller who wants the outcome must compare
        // with the exact code. The same holds for setUpperBound.
        return m_utilities.SetLowerBound(min, 1, 1) ? S_FALSE : S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::setUpperBound(double max) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        return m_utilities.SetUpperBound(max, 1, 1) ? S_FALSE : S_OK;
    });
}

STDMETHODIMP CZQGridVec1D::SetDigitsAfterDecPoint(int num) {
    // Does not ask for the grid, unlike the bound setters, so it does not answer E_FAIL before the
    // dialog exists.
    return fw::ComCall([&]() -> HRESULT { return m_utilities.SetDigitsAfterDecPoint(num) ? S_FALSE : S_OK; });
}

STDMETHODIMP CZQGridVec1D::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    *bIsEnabled = m_bEnabled;
    return S_OK;
}

STDMETHODIMP CZQGridVec1D::SetOnlyLowerBound(long onlyLower) {
    m_utilities.SetOnlyLowerBound(onlyLower != 0);
    return S_OK;
}
