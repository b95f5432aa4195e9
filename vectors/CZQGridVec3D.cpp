/*
 * Runs a dialog with a row of three numeric cells that edit a vector, either absolute or relative
 * to the working frame, and fills them from picks in the host. The grid keeps the values as shown;
 * the host's side is absolute, so ToShown converts on the way in and ToAbsolute on the way out.
 * m_workingFrame remembers the frame the shown values belong to, so that they can be recomputed
 * when it moves. For picking, ListenToPick comes first, setFocus then subscribes, and
 * restoreSelection or Deactivated ends it; m_bAdvised tells whether a subscription is open.
 */
#include "vectors/CZQGridVec3D.h"

#include "HostServices.h"
#include "HostWindows.h"
#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "vectors/CZQGridWnd3D.h"
#include "vectors/VectorMessage.h"
#include "common/CellColours.h"

namespace {

const CGXRange kCells(1, 1, 1, 3);

// Columns count from 1 because column 0 is the hidden header; component index 0 of a vector sits
// in column 1.
bool IsColumn(long col) { return col >= 1 && col <= 3; }

}  // namespace

CZQGridVec3D::CZQGridVec3D()
    : CompositeControl(CLSID_ZQGridVec3D, IDD_ZQGRIDVEC3D, &DIID__IZQGridVec3DEvents, &DIID__IZQPickControlerEvents) {}

CZQGridVec3D::~CZQGridVec3D() = default;

HRESULT CZQGridVec3D::FinalConstruct() {
    // The pick helper gets this object's event interface before the base is set up; if that fails,
    // construction ends here with its error.
    FW_RETURN_IF_FAILED(m_pick.Create(static_cast<IZQPickControlerEvents*>(this)));
    return CompositeControlBase::FinalConstruct();
}

void CZQGridVec3D::FinalRelease() {
    fw::ModuleState state;
    // The controller's events no longer reach this object.
    m_pick.Detach();
    CompositeControlBase::FinalRelease();  // the dialog goes first: WM_DESTROY ends picking
    // Released while picking without a dialog: the controller's advise ends here all the same.
    (void)restoreSelection();
    // Released only after restoreSelection, which still talks to the controller.
    m_pick.Release();
    m_pApp.reset();
    m_pOptions.reset();
    m_pErrorWnd.reset();
    m_pWnd.reset();
}

HRESULT CZQGridVec3D::QueryInterfaceExtra(REFIID riid, void** ppv) { return QueryPickEvents(riid, ppv); }

std::span<const fw::MessageEntry<CZQGridVec3D>> CZQGridVec3D::MessageMap() {
    static constexpr fw::MessageEntry<CZQGridVec3D> map[] = {
        fw::On(WM_INITDIALOG, &CZQGridVec3D::OnInitDialog),
        fw::BaseMap<CZQGridVec3D>(),
        fw::On(WM_SIZE, &CZQGridVec3D::OnSize),
        fw::On(WM_LBUTTONDOWN, &CZQGridVec3D::OnLButtonDown),
        fw::On(WM_DESTROY, &CZQGridVec3D::OnDestroy),
        fw::On(WM_MOVE, &CZQGridVec3D::OnMove),
        fw::On(WM_KILLFOCUS, &CZQGridVec3D::OnKillFocus),
    };
    return map;
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CZQGridVec3D::OnInitDialog(WPARAM, LPARAM) {
    // Unlike the one-value control, this one does not call its own initialize here: the unit kind
    // and the start values wait for the host's call.
    m_pWnd = std::make_unique<CZQGridWnd3D>();
    if (!m_pWnd->SubclassDlgItem(IDC_GRID, WindowHandle())) {
        m_pWnd.reset();
        return FALSE;
    }
    m_pErrorWnd = CreateErrorTextWindow(WindowHandle());
    m_pWnd->Initialize(this);
    m_utilities.SetGrid(m_pWnd.get());
    m_utilities.RegisterSpinControl(true);
    (void)::CoCreateInstance(CLSID_HostOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IHostOptions, m_pOptions.put_void());
    (void)m_observer.Register(this, CZQWorkingFrameRegistration::kFrameComboPrefix, WindowHandle(), false);
    // This is the "old" frame OnWorkingFrameChanged starts from at the first move. When the host
    // cannot supply one, a default-constructed transform is used.
    if (!appGetWorkingFrameLocation(m_workingFrame)) m_workingFrame = QFTran3D();
    return FALSE;  // handled here alone; the container gives the focus
}

std::optional<LRESULT> CZQGridVec3D::OnSize(WPARAM, LPARAM) {
    Layout();
    return 0;
}

std::optional<LRESULT> CZQGridVec3D::OnLButtonDown(WPARAM, LPARAM) {
    OnButtonDown();
    return 0;
}

std::optional<LRESULT> CZQGridVec3D::OnDestroy(WPARAM, LPARAM) {
    (void)restoreSelection();
    (void)m_observer.Remove();  // one the host keeps no longer reaches this control
    // The text window is a child of the host's dialog: it goes with this control's window.
    m_pErrorWnd.reset();
    return 0;
}

std::optional<LRESULT> CZQGridVec3D::OnMove(WPARAM, LPARAM) {
    PlaceErrorWindow();
    return 0;
}

std::optional<LRESULT> CZQGridVec3D::OnKillFocus(WPARAM wParam, LPARAM) {
    // The framework hands this window's focus on to the grid: that is no leaving.
    OnFocusLeft(reinterpret_cast<HWND>(wParam));
    return 0;
}

void CZQGridVec3D::OnFocusLeft(HWND newFocus) {
    HWND self = WindowHandle();
    // Focus going to this window or one of its children, such as a cell's editor, is no leaving. A
    // null handle counts as leaving.
    if (!self || (newFocus && (newFocus == self || ::IsChild(self, newFocus)))) return;
    fw::ModuleState state;
    if (CZQGridWnd3D* grid = Grid()) {
        // Each cell is committed before the event fires, so a host that reads the vector in its
        // handler gets what was typed last.
        for (ROWCOL col = 1; col <= 3; ++col) grid->Commit(col);
    }
    HideMessage();
    Fire_KillFocus();
}

void CZQGridVec3D::OnButtonDown() {
    // The focus goes to the control's own window, and the framework passes it on to the grid. The
    // event follows once the focus has moved.
    if (HWND self = WindowHandle()) ::SetFocus(self);
    FireSetFocus();
}

CZQGridWnd3D* CZQGridVec3D::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

void CZQGridVec3D::Layout() {
    CZQGridWnd3D* grid = Grid();
    if (!grid || !WindowHandle()) return;
    RECT client{};
    ::GetClientRect(WindowHandle(), &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    ::MoveWindow(grid->GetSafeHwnd(), client.left, client.top, width, height, TRUE);
    grid->SetRowHeight(1, 1, height);
    // Integer division: a width of 200 gives three columns of 66 and leaves 2 pixels free at the
    // right.
    grid->SetColWidth(1, 3, width / 3);
}

void CZQGridVec3D::PlaceErrorWindow() { PlaceVectorMessage(m_pErrorWnd.get(), WindowHandle()); }

void CZQGridVec3D::ShowMessage() { ShowVectorMessage(m_pErrorWnd.get(), m_utilities, WindowHandle()); }

void CZQGridVec3D::HideMessage() {
    if (m_pErrorWnd) m_pErrorWnd->ShowWindow(SW_HIDE);
}

void CZQGridVec3D::SetCellsInterior(COLORREF colour) {
    CZQGridWnd3D* grid = Grid();
    if (!grid) return;
    grid->WriteUnlocked([&] { grid->SetStyleRange(kCells, CGXStyle().SetInterior(colour), gxOverride, GX_SMART); });
}

// ---------------------------------------------------------------- values

std::string CZQGridVec3D::UnitKind() const {
    CZQGridWnd3D* grid = Grid();
    if (!grid) return {};
    // Cell (1, 1) speaks for all three, which holds because initialize gives each cell the same
    // kind. An empty result means no grid or no kind set.
    const CGXStyle& style = grid->LookupStyleRowCol(1, 1);
    return style.GetIncludeUserAttribute(kZQAttrUnitType) ? style.GetUserAttribute(kZQAttrUnitType).GetValue()
                                                          : std::string();
}

bool CZQGridVec3D::IsRelative() const {
    // The host's request alone is not enough: a vector of another kind has no meaning in a moved
    // frame, so it is shown and read back unconverted.
    if (!m_bRelative) return false;
    const std::string kind = UnitKind();
    // Cells without a kind convert as lengths.
    return kind.empty() || kind == "Length" || kind == "Angle";
}

// True also when there was nothing to convert; false means that the conversion failed and `v` must
// not be shown.
bool CZQGridVec3D::ToShown(QFVec3D& v) { return !IsRelative() || m_utilities.ToWorkingFrameRelative(v); }

// The counterpart of ToShown. On failure `v` keeps its old contents, because the result is built
// in a separate variable; SetComponent relies on that when it carries on regardless.
bool CZQGridVec3D::ToAbsolute(QFVec3D& v) {
    if (!IsRelative()) return true;
    // Three angles cannot be mapped like a point. They are made into a rotation, that is taken
    // through the frame, and the angles are read back from the result.
    if (IsAngleGrid()) {
        QFTran3D absolute;
        if (!appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(QFTran3D(v, QFTran3D::RotationRPY), absolute))
            return false;
        v = absolute.getRotationRPY();
        return true;
    }
    QFVec3D absolute;
    if (!appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(v, absolute)) return false;
    v = absolute;
    return true;
}

bool CZQGridVec3D::ShowValues(const QFVec3D& shown) {
    CZQGridWnd3D* grid = Grid();
    if (!grid) return false;
    // A nonzero result from SetValue means the cell did not take the number. The method then stops
    // and does not replace the exact values.
    for (int i = 0; i < 3; ++i)
        if (m_utilities.SetValue(shown[i], 1, static_cast<ROWCOL>(i + 1)) != 0) return false;
    grid->SetExactValues(shown);
    return true;
}

STDMETHODIMP CZQGridVec3D::setXYZ(double x, double y, double z) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        QFVec3D v{x, y, z};
        // The arguments are absolute. S_FALSE means the frame conversion failed and the cells were
        // left alone; Picked depends on telling it from S_OK.
        if (!ToShown(v)) return S_FALSE;
        (void)ShowValues(v);
        return S_OK;
    });
}

HRESULT CZQGridVec3D::SetComponent(int index, double value) {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd3D* grid = Grid();
        if (!grid) return E_FAIL;
        // The replacement has to happen in absolute terms. With an unrotated frame at (10, 0, 0),
        // shown (1, 2, 3) is absolute (11, 2, 3); setting index 0 to 20 gives (20, 2, 3), which is
        // shown as (10, 2, 3).
        QFVec3D v = grid->GetExactValues();
        (void)ToAbsolute(v);  // the component given replaces its own part all the same
        v[index] = value;
        if (!ToShown(v)) return S_FALSE;
        // A rotated working frame mixes the components: all three are shown anew.
        (void)ShowValues(v);
        return S_OK;
    });
}

HRESULT CZQGridVec3D::GetComponent(int index, double* val) {
    FW_RETURN_HR_IF_NULL(E_POINTER, val);
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd3D* grid = Grid();
        if (!grid) return E_FAIL;
        QFVec3D v = grid->GetExactValues();
        // S_FALSE leaves the caller's value unwritten, so it may be read only after S_OK.
        if (!ToAbsolute(v)) return S_FALSE;
        *val = v[index];
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::initialize(long type) {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd3D* grid = Grid();
        if (!grid) return E_FAIL;
        grid->WriteUnlocked([&] {
            grid->SetRowCount(1, GX_SMART);
            grid->SetColCount(3, GX_SMART);
            grid->SetColWidth(0, 0, 0);
            grid->SetRowHeight(0, 0, 0);
        });
        Layout();
        // The cells take this call's kind first: the start values are written in its units.
        m_utilities.SetUnitType(type, 1, 1);
        // Every cell needs its kind before the values are shown, and IsRelative below reads the
        // kind from the first one.
        for (ROWCOL col = 1; col <= 3; ++col) {
            m_utilities.SetUnitType(type, 1, col);
            m_utilities.InitCell("3DVec", 1, col);
        }
        // Relative mode starts at the working frame itself: relative (0, 0, 0).
        QFVec3D origin;
        // Only the answer counts here, the origin itself is not used. In relative mode without a
        // known frame the zeros are not written and the caller gets S_FALSE.
        const bool frameKnown = !IsRelative() || appGetWorkingFrameLocation(origin);
        // Goes to ShowValues directly and not through setXYZ: these zeros are already shown
        // values, and converting them would display minus the frame's position instead.
        if (frameKnown) (void)ShowValues(QFVec3D{});
        grid->SetCurrentCell(1, 1, GX_DISPLAYEDITWND | GX_UPDATENOW);
        grid->SetAutoScroll(FALSE);
        return frameKnown ? S_OK : S_FALSE;
    });
}

STDMETHODIMP CZQGridVec3D::initializeEx(long type, long bEnableRelativeToWorkingFrameCoordinates) {
    // Set before initialize, which asks IsRelative. A plain initialize call keeps whatever mode
    // was set last.
    m_bRelative = bEnableRelativeToWorkingFrameCoordinates;
    return initialize(type);
}

STDMETHODIMP CZQGridVec3D::initializeInternal(long type, long bEnableRelativeToWorkingFrameCoordinates,
                                              long useExactValue) {
    m_bRelative = bEnableRelativeToWorkingFrameCoordinates;
    m_bExact = useExactValue;
    return initialize(type);
}

STDMETHODIMP CZQGridVec3D::setStepSize(double size) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        for (ROWCOL col = 1; col <= 3; ++col) m_utilities.SetStepSize(size, 1, col);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::setLowerBound(double min) {
    return fw::ComCall([&]() -> HRESULT {
        // One bound serves all three cells. S_OK says only that there was a grid; the cells' own
        // results are not passed on, unlike in the one-value control.
        if (!Grid()) return E_FAIL;
        for (ROWCOL col = 1; col <= 3; ++col) m_utilities.SetLowerBound(min, 1, col);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::setUpperBound(double max) {
    return fw::ComCall([&]() -> HRESULT {
        if (!Grid()) return E_FAIL;
        for (ROWCOL col = 1; col <= 3; ++col) m_utilities.SetUpperBound(max, 1, col);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::IsDataValid(long* bResult, long nCol) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bResult);
    return fw::ComCall([&]() -> HRESULT {
        // Checked before the grid is asked for: 0 or 4 gives E_INVALIDARG even when there is no
        // window.
        if (!IsColumn(nCol)) return E_INVALIDARG;
        if (!Grid()) return E_FAIL;
        m_utilities.IsDataValid(bResult, 1, static_cast<ROWCOL>(nCol));
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        CZQGridWnd3D* grid = Grid();
        if (!grid) return E_FAIL;
        grid->WriteUnlocked([&] {
            grid->SetStyleRange(kCells, CGXStyle().SetReadOnly(!bEnable).SetInterior(bEnable ? kWhite : kDisabledGrey),
                                gxOverride, GX_SMART);
        });
        // A disabled cell shows grey, not an editor over it.
        if (!bEnable) grid->CancelEditing();
        m_bEnabled = bEnable;
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    *bIsEnabled = m_bEnabled;
    return S_OK;
}

// ---------------------------------------------------------------- picking

STDMETHODIMP CZQGridVec3D::changeColorToPick() {
    return fw::ComCall([&]() -> HRESULT {
        // Colouring is optional: without the host's options or a grid the cells keep their colour
        // and the call still succeeds.
        if (!m_pOptions || !Grid()) return S_OK;
        DWORD colour = 0;  // black when the host has none
        // Reset after a failure as well, in case the call changed the variable before it failed.
        if (FAILED(m_pOptions->GetColorByName(fw::Bstr(L"Pick Field").get(), &colour))) colour = 0;
        SetCellsInterior(static_cast<COLORREF>(colour));
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::RemovePickColor() {
    return fw::ComCall([&]() -> HRESULT {
        SetCellsInterior(kWhite);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::ListenToPick(IHBXApplication* pApplication) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pApplication);
    return fw::ComCall([&]() -> HRESULT {
        // Only prepares picking. The application is kept for the later activate call and for
        // PickedVector; events start to arrive with setFocus.
        const HRESULT hr = m_pick.EnsureControler();
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        return hr;
    });
}

STDMETHODIMP CZQGridVec3D::setFocus(int col) {
    return fw::ComCall([&]() -> HRESULT {
        if (!IsColumn(col)) return E_INVALIDARG;
        CZQGridWnd3D* grid = Grid();
        if (!grid) return E_FAIL;
        HRESULT hr = S_OK;
        // Without an earlier ListenToPick there is no controller, and the call neither colours the
        // cells nor moves the current cell.
        if (m_pick.Controler()) {
            (void)changeColorToPick();
            // One subscription at a time: calling again while picking is on repeats the colour but
            // neither advises twice nor changes the current cell.
            if (!m_bAdvised) {
                hr = m_pick.Advise();
                // Only S_OK counts as subscribed. If activate fails afterwards the flag stays set,
                // so restoreSelection still takes the subscription back.
                m_bAdvised = hr == S_OK;
                if (m_bAdvised) hr = m_pick.Controler()->activate(m_pApp.get());
                grid->SetCurrentCell(1, static_cast<ROWCOL>(col), GX_SCROLLINVIEW | GX_SMART);
                if (CGXControl* editor = grid->GetCurrentCellControl()) {
                    editor->SetActive(TRUE);
                    editor->Refresh();
                }
            }
        }
        ApplyCommandPickLevel();
        if (m_pErrorWnd) m_pErrorWnd->Invalidate();
        return hr;
    });
}

STDMETHODIMP CZQGridVec3D::restoreSelection() {
    return fw::ComCall([&]() -> HRESULT {
        // May run more than once, as it does from OnDestroy and again from FinalRelease. The flag
        // is tested after deactivate, because a Deactivated event raised by that call has then
        // already unadvised and cleared it.
        if (m_pick.Controler()) {
            (void)m_pick.Controler()->deactivate();
            (void)RemovePickColor();
            if (m_bAdvised) (void)m_pick.Unadvise();
            m_bAdvised = false;
        }
        // Done even without a controller, since setFocus applies the command's pick level without
        // one too.
        RestorePickLevel();
        return S_OK;
    });
}

bool CZQGridVec3D::PickedVector(IHBXSelectionInfo* info, QFVec3D& v) {
    CApPickWrapperObject pick;
    // Every failure from here on returns false before `v` is assigned, so the caller's vector is
    // never half filled.
    if (!info || !CApSelWrapper::the().getLastPickFromSelectionInfo(info, pick)) return false;
    const bool angles = IsAngleGrid();
    // A pick with graphic information yields a frame at the picked place. Its origin or its angles
    // are taken, whichever this grid edits.
    if (pick.hasGraphicInfo()) {
        QFTran3F frame;
        QFVec3D position, rpy;
        if (!pick.getFrameWithFixedNormal(m_pApp.get(), frame)) return false;
        if (!apitMathGetRPYFrame(QFTran3D(frame), position, rpy)) return false;
        v = angles ? rpy : position;
        return true;
    }
    // Otherwise the picked object's own absolute location is used, which needs a valid id. Angles
    // are read from its rigid-body part only.
    ApiId id;
    QFTran3D location;
    if (!pick.getObjId(id) || !id.isValid() || !apiObjGetAbsLoc(id, location)) return false;
    v = angles ? location.extractRigidBodyTransformation().getRotationRPY() : location.getTranslation();
    return true;
}

STDMETHODIMP CZQGridVec3D::Picked(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&]() -> HRESULT {
        QFVec3D v;
        if (!PickedVector(pInfo, v)) return E_FAIL;
        // The picked vector is absolute, so setXYZ converts it for a relative grid. S_FALSE must
        // count as failure here, or the host would hear of a pick whose values never reached the
        // cells.
        if (setXYZ(v.x, v.y, v.z) != S_OK) return E_FAIL;
        // Fired last, so a host that reads the grid in its handler finds the picked values.
        Fire_Pick(pInfo);
        return S_OK;
    });
}

STDMETHODIMP CZQGridVec3D::Deactivated() {
    return fw::ComCall([&]() -> HRESULT {
        (void)RemovePickColor();
        HRESULT hr = S_OK;
        // Here the controller has ended picking itself, so it is not told to deactivate as in
        // restoreSelection. The flag is cleared whatever Unadvise answers, and its result is
        // returned.
        if (m_bAdvised) hr = m_pick.Unadvise();
        m_bAdvised = false;
        RestorePickLevel();
        return hr;
    });
}

// ---------------------------------------------------------------- working frame

void CZQGridVec3D::OnWorkingFrameChanged() {
    fw::ModuleState state;
    QFTran3D moved;
    // Without a readable new frame both the cells and the remembered frame stay as they were,
    // still matching each other.
    if (!appGetWorkingFrameLocation(moved)) return;
    CZQGridWnd3D* grid = Grid();
    if (grid && IsRelative()) {
        // The absolute vector stays: old frame x shown values, shown anew in the moved frame.
        const QFVec3D shown = grid->GetExactValues();
        const bool angles = IsAngleGrid();
        const QFTran3D local = angles ? QFTran3D(shown, QFTran3D::RotationRPY) : QFTran3D(shown, QFVec3D{});
        // m_workingFrame must still be the old frame here. Unrotated, with the old frame at (10,
        // 0, 0), shown (1, 0, 0) is absolute (11, 0, 0); after a move to (4, 0, 0) setXYZ shows
        // (7, 0, 0).
        const QFTran3D absolute = m_workingFrame * local;
        const QFVec3D v = angles ? absolute.getRotationRPY() : absolute.getTranslation();
        (void)setXYZ(v.x, v.y, v.z);
    }
    // Updated last, and also when the grid is absolute, so that a later switch to relative mode
    // starts from the right frame.
    m_workingFrame = moved;
}
