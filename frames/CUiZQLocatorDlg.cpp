/*
 * Runs a grid of two rows and three columns as an editor for a location relative to the working
 * frame. OnInitDialog attaches the controls, builds the cells and fills them; after that the
 * parent writes through SetValues and reads through GetValues. Grid notifications check the edited
 * cell, keep or restore the last valid values and report changes to the parent. The working frame
 * is recorded along with the values, because OnWorkingFrameMoved needs the old frame to turn the
 * shown numbers into an absolute location.
 */
#include "frames/CUiZQLocatorDlg.h"

#include "HostServices.h"
#include "framework/Bstr.h"
#include "framework/MessageMap.h"
#include "framework/ModuleState.h"
#include "frames/CZQLocatorWnd.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
const char* const kPrefixes[2][3] = {{"X", "Y", "Z"}, {"Rx", "Ry", "Rz"}};

}  // namespace

CUiZQLocatorDlg::CUiZQLocatorDlg() : ModelessDialog(IDD_LOCATORDLG) {}

// Defined here because unique_ptr needs the complete CZQLocatorWnd to delete it, and the header
// only declares that class.
CUiZQLocatorDlg::~CUiZQLocatorDlg() = default;

std::span<const fw::MessageEntry<CUiZQLocatorDlg>> CUiZQLocatorDlg::MessageMap() {
    static constexpr fw::MessageEntry<CUiZQLocatorDlg> map[] = {
        fw::OnInitDialog(&CUiZQLocatorDlg::OnInitDialog),
        fw::On(WM_COMMAND, &CUiZQLocatorDlg::OnCommand),
        fw::BaseMap<CUiZQLocatorDlg>(),
    };
    return map;
}

std::optional<LRESULT> CUiZQLocatorDlg::ProcessMessage(UINT message, WPARAM wp, LPARAM lp) {
    return fw::RunMessageMap<CUiZQLocatorDlg>(*this, MessageMap(), message, wp, lp, [this](UINT m, WPARAM w, LPARAM l) {
        return ModelessDialog::ProcessMessage(m, w, l);
    });
}

void CUiZQLocatorDlg::SetLocatorParent(IZQLocatorDlgParent* parent) { m_pParent = fw::ComPtr(parent); }

CZQLocatorWnd* CUiZQLocatorDlg::Grid() const { return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr; }

void CUiZQLocatorDlg::CallParent(HRESULT (STDMETHODCALLTYPE IZQLocatorDlgParent::*callback)()) {
    if (!m_pParent) return;
    HandlerScope scope(*this);
    const fw::ComPtr<IZQLocatorDlgParent> parent = m_pParent;  // the parent may be replaced meanwhile
    (void)(parent.get()->*callback)();
}

// ---------------------------------------------------------------- dialog

std::optional<LRESULT> CUiZQLocatorDlg::OnInitDialog(HWND, LPARAM) {
    const HWND dialog = WindowHandle();
    m_okButton.SubclassDlgItem(IDOK, dialog);
    m_flipButton.SubclassDlgItem(IDC_LOCATOR_FLIP, dialog);
    auto grid = std::make_unique<CZQLocatorWnd>();
    // The member is set only once subclassing has succeeded, so without the control Grid() stays
    // null and the steps that need cells are skipped.
    if (grid->SubclassDlgItem(IDC_LOCATOR_GRID, dialog)) {
        m_pWnd = std::move(grid);
        m_pWnd->Initialize(this);
        m_utilities.SetGrid(m_pWnd.get());
        m_utilities.RegisterSpinControl(true);
    }
    // Without the options object the factors are 1 and the pick colour is not changed.
    if (FAILED(::CoCreateInstance(CLSID_HostOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IHostOptions,
                                  m_pOptions.put_void())))
        m_pOptions.reset();
    m_tooltips.AddToolTip(IDC_LOCATOR_FLIP, fw::LoadString(IDS_TIP_FLIP_FRAME));
    m_tooltips.Attach(dialog);
    m_flipButton.SetIcon(fw::LoadIcon(IDI_FLIP));
    BuildGrid();
    m_lastTranslation = QFVec3D{};
    m_lastAngles = QFVec3D{};
    RecordWorkingFrame();
    if (Grid()) {
        // Until the parent shows its frame: the working frame's own location.
        const QFVec3D t = m_workingFrame.getTranslation(), a = m_workingFrame.getRotationRPY();
        // Grid rows and columns count from 1, so i = 0 fills column 1; row 1 holds the translation
        // and row 2 the angles.
        for (int i = 0; i < 3; ++i) {
            m_utilities.SetValue(t[i], 1, i + 1);
            m_utilities.SetValue(a[i], 2, i + 1);
        }
    }
    ::SetWindowPos(dialog, nullptr, m_position.x, m_position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CUiZQLocatorDlg::BuildGrid() {
    CZQLocatorWnd* grid = Grid();
    if (!grid) return;
    RECT client{};
    ::GetClientRect(grid->GetSafeHwnd(), &client);
    const double h = client.bottom - client.top, w = client.right - client.left;
    grid->WriteUnlocked([&] {
        grid->SetRowCount(2, GX_SMART);
        grid->SetColCount(3, GX_SMART);
        // Zero sizes hide column 0 and row 0, leaving the six value cells to fill the window.
        grid->SetColWidth(0, 0, 0, GX_SMART);
        grid->SetRowHeight(0, 0, 0, GX_SMART);
        // The sizes are cut to whole pixels: a height of 60 gives rows of 30 and 29, and a width
        // of 300 gives columns of 100, 100 and 98.
        grid->SetRowHeight(1, 1, static_cast<int>(h / 1.97), GX_SMART);
        grid->SetRowHeight(2, 2, static_cast<int>(h / 2.03), GX_SMART);
        grid->SetColWidth(1, 2, static_cast<int>(w / 2.98), GX_SMART);
        grid->SetColWidth(3, 3, static_cast<int>(w / 3.05), GX_SMART);
    });
    for (ROWCOL row = 1; row <= 2; ++row) {
        for (ROWCOL col = 1; col <= 3; ++col) {
            m_utilities.InitCell("Locator", row, col);
            const char* prefix = kPrefixes[row - 1][col - 1];
            // The same two bounds are set for spinning and for validation, so both accept one
            // range.
            grid->WriteUnlocked([&] {
                grid->SetStyleRange(CGXRange(row, col),
                                    CGXStyle()
                                        .SetUserAttribute(kZQAttrUnitType, std::string(row == 1 ? "Length" : "Angle"))
                                        .SetUserAttribute(kZQAttrPrefix, std::string(prefix))
                                        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, double(m_nLowerBound))
                                        .SetUserAttribute(GX_IDS_UA_VALID_MIN, double(m_nLowerBound))
                                        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, double(m_nUpperBound))
                                        .SetUserAttribute(GX_IDS_UA_VALID_MAX, double(m_nUpperBound))
                                        .SetValue(prefix),
                                    gxOverride, GX_SMART);
            });
        }
    }
    grid->SetCurrentCell(1, 1, GX_DISPLAYEDITWND | GX_UPDATENOW);
}

std::optional<LRESULT> CUiZQLocatorDlg::OnCommand(WPARAM wp, LPARAM) {
    // Other commands, OK and Cancel included, get nullopt, which marks them as not handled here.
    if (LOWORD(wp) != IDC_LOCATOR_FLIP || HIWORD(wp) != BN_CLICKED) return std::nullopt;
    CallParent(&IZQLocatorDlgParent::FlipFrameX);
    return 0;
}

void CUiZQLocatorDlg::OnCancel() {
    // The parent is told before the base class acts, so it can still read the cells during this
    // callback.
    CallParent(&IZQLocatorDlgParent::OnLocatorDlgCanceled);
    ModelessDialog::OnCancel();
}

void CUiZQLocatorDlg::PostNcDestroy() {
    // The callback has to come first, since it uses members that the delete destroys; nothing may
    // touch the object afterwards.
    CallParent(&IZQLocatorDlgParent::OnDlgClosed);
    delete this;
}

// ---------------------------------------------------------------- values

double CUiZQLocatorDlg::Factor(HRESULT (STDMETHODCALLTYPE IHostOptions::*get)(double*)) const {
    double factor = 1.0;
    // The factor is set again on failure, because the failed call may already have written to it.
    if (m_pOptions && FAILED((m_pOptions.get()->*get)(&factor))) factor = 1.0;
    return factor;
}

void CUiZQLocatorDlg::SetValues(const QFVec3D& translation, const QFVec3D& angles) {
    if (!Grid()) return;
    for (int i = 0; i < 3; ++i) {
        m_utilities.SetValue(translation[i], 1, i + 1);
        m_utilities.SetValue(angles[i], 2, i + 1);
    }
    // The parent's frame is the one to come back to after an invalid edit.
    m_lastTranslation = translation;
    m_lastAngles = angles;
    // The new values are relative to the current working frame, so that frame is stored with them.
    RecordWorkingFrame();
}

void CUiZQLocatorDlg::GetValues(QFVec3D& translation, QFVec3D& angles) {
    CZQLocatorWnd* grid = Grid();
    if (!grid) return;
    for (int i = 0; i < 3; ++i) {
        const ROWCOL col = i + 1;
        // Cell text is in display units: with a length factor of 25.4, a cell showing 2 gives
        // 50.8.
        translation[i] = grid->ParseValue(m_utilities.GetCellText(1, col)) * Factor(&IHostOptions::GetLengthUnitFactor);
        angles[i] = grid->ParseValue(m_utilities.GetCellText(2, col)) * Factor(&IHostOptions::GetAngleUnitFactor);
    }
}

long CUiZQLocatorDlg::IsDataValid(UINT* valid, ROWCOL row, ROWCOL col) {
    long result = 0;
    // Two results come back: one says whether the cell is valid and drives the OK button, the
    // other is only passed on as the return value.
    const long answer = m_utilities.IsDataValid(&result, row, col);
    m_utilities.ClearMessage();  // the dialog shows no message
    if (valid) *valid = result != 0;
    EnableOk(result != 0);
    return answer;
}

void CUiZQLocatorDlg::RecordWorkingFrame() {
    // A working frame the host cannot give counts as the identity.
    if (!appGetWorkingFrameLocation(m_workingFrame)) m_workingFrame = QFTran3D();
}

void CUiZQLocatorDlg::KeepValidValues() {
    GetValues(m_lastTranslation, m_lastAngles);
    RecordWorkingFrame();
}

void CUiZQLocatorDlg::RestoreValidValues() {
    // SetValues takes references and assigns to these same members, so it is given copies.
    const QFVec3D t = m_lastTranslation, a = m_lastAngles;
    SetValues(t, a);
    EnableOk(true);
}

void CUiZQLocatorDlg::OnWorkingFrameMoved() {
    if (!Grid()) return;
    QFVec3D t, a;
    GetValues(t, a);
    // The recorded frame must still be the old one here, as SetValues below replaces it. Without
    // rotation, an old frame at x = 100 and a shown 5 give 105; with the new frame at 80 the cell
    // then shows 25.
    const QFTran3D absolute = m_workingFrame * QFTran3D(t, a, QFTran3D::RotationRPY);
    QFTran3D relative;
    // On failure the cells and the recorded frame both stay, so they still belong together.
    if (!appGetLocationRelativeToWorkingFrame(absolute, relative)) return;
    SetValues(relative.getTranslation(), relative.getRotationRPY());
    // SetValues stored the exact numbers; this replaces them with what the cells read back.
    KeepValidValues();
    EnableOk(true);
}

void CUiZQLocatorDlg::SetCellsInterior(COLORREF colour) {
    CZQLocatorWnd* grid = Grid();
    if (!grid) return;
    grid->WriteUnlocked(
        [&] { grid->SetStyleRange(CGXRange(1, 1, 2, 3), CGXStyle().SetInterior(colour), gxOverride, GX_SMART); });
}

void CUiZQLocatorDlg::ShowPickColour() {
    if (!m_pOptions) return;
    DWORD colour = 0;
    fw::Bstr name = fw::Bstr::FromNarrow("Pick Field");
    // A colour the host cannot supply leaves the cells as they are.
    if (FAILED(m_pOptions->GetColorByName(name.get(), &colour))) return;
    SetCellsInterior(colour);
}

void CUiZQLocatorDlg::ResetColour() { SetCellsInterior(kWhite); }

// ---------------------------------------------------------------- grid notifications

void CUiZQLocatorDlg::OnGridModifyCell(ROWCOL row, ROWCOL col) {
    UINT valid = 0;
    IsDataValid(&valid, row, col);
    // An invalid entry is not reported while it is being typed; the parent hears of it when
    // editing ends.
    if (valid) CallParent(&IZQLocatorDlgParent::OnDataChanged);
}

void CUiZQLocatorDlg::OnGridEndEditing(ROWCOL row, ROWCOL col) {
    UINT valid = 0;
    IsDataValid(&valid, row, col);
    if (!valid) {
        // Restoring comes before the callback, so a parent that calls GetValues there reads valid
        // numbers.
        RestoreValidValues();
        CallParent(&IZQLocatorDlgParent::OnDataChanged);
        return;
    }
    // The parent is not called on this path, because OnGridModifyCell reports valid changes as
    // they are made.
    KeepValidValues();
    // Every cell shown rounded and formatted.
    QFVec3D t, a;
    GetValues(t, a);
    SetValues(t, a);
}

void CUiZQLocatorDlg::OnGridClicked() { CallParent(&IZQLocatorDlgParent::OnDlgSetFocus); }
