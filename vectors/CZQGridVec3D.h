#pragma once
// The three-value vector grid: a composite control whose one row of three numeric cells
// edits a vector X, Y, Z with one unit kind, bounds and a step. Its interface speaks
// absolute values; in relative mode (length and angle grids) the cells show the vector
// relative to the host's working frame and keep the absolute vector when the frame
// moves. A pick in a host viewer can fill it: a picked point's position, or for angles
// its roll, pitch and yaw.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "HostApi.h"
#include "QFTran3D.h"
#include "ZQControls.h"
#include "common/CZQControlBase.h"
#include "common/CZQObjectObserver.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"
#include "frames/CZQWorkingFrameRegistration.h"
#include "naming/CZQPickConnection.h"
#include "vectors/CZQGridVecUtilities.h"

class CLSQTextWindow;
class CZQGridWnd3D;

class CZQGridVec3D : public fw::Dispatch<IZQGridVec3D>,
                     public fw::CompositeControl<CZQGridVec3D>,
                     public CZQPickSinkDispatch,
                     public CZQControlBase,
                     public CZQObjectObserver {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQGridVec3D, IDispatch>, fw::ControlInterfaces,
                                          fw::Iface<IZQPickControlerEvents>>;

    CZQGridVec3D();
    ~CZQGridVec3D() override;

    HRESULT FinalConstruct();
    void FinalRelease();
    // The pick sink also answers the pick controller's event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    static std::span<const fw::MessageEntry<CZQGridVec3D>> MessageMap();

    // IZQGridVec3D
    STDMETHODIMP initialize(long type) override;
    STDMETHODIMP getX(double* val) override { return GetComponent(0, val); }
    STDMETHODIMP getY(double* val) override { return GetComponent(1, val); }
    STDMETHODIMP getZ(double* val) override { return GetComponent(2, val); }
    STDMETHODIMP setStepSize(double size) override;
    STDMETHODIMP setX(double val) override { return SetComponent(0, val); }
    STDMETHODIMP setY(double val) override { return SetComponent(1, val); }
    STDMETHODIMP setZ(double val) override { return SetComponent(2, val); }
    STDMETHODIMP setLowerBound(double min) override;
    STDMETHODIMP setUpperBound(double max) override;
    STDMETHODIMP changeColorToPick() override;
    STDMETHODIMP RemovePickColor() override;
    STDMETHODIMP setFocus(int col) override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP ListenToPick(IHBXApplication* pApplication) override;
    STDMETHODIMP restoreSelection() override;
    STDMETHODIMP IsDataValid(long* bResult, long nCol) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    STDMETHODIMP setXYZ(double x, double y, double z) override;
    STDMETHODIMP initializeEx(long type, long bEnableRelativeToWorkingFrameCoordinates) override;
    STDMETHODIMP initializeInternal(long type, long bEnableRelativeToWorkingFrameCoordinates,
                                    long useExactValue) override;
    // IZQPickControlerEvents: the pick sink
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // CZQObjectObserver: only the working frame's move matters here.
    void OnObjectChanged(const ApiId&) override {}
    void OnObjectDeleted(const ApiId&) override {}
    void OnObjectRenamed(const ApiId&) override {}
    void OnWorkingFrameChanged() override;

    // Called by the grid window.
    CZQGridVecUtilities& Utilities() { return m_utilities; }
    bool IsExactMode() const { return m_bExact != 0; }
    // Shown (relative) values to absolute ones; false when the host cannot convert.
    bool ToAbsolute(QFVec3D& v);
    // The cells and exact values from values as shown, without conversion.
    bool ShowValues(const QFVec3D& shown);
    // One absolute component set; the others keep their absolute values.
    HRESULT SetComponent(int index, double value);
    // The utilities' message under the control (hidden when there is none), then emptied.
    void ShowMessage();
    void HideMessage();
    // The focus went to `newFocus`: when that is outside the control, all three columns
    // are committed and KillFocus fires.
    void OnFocusLeft(HWND newFocus);
    // A button-down on the control or its grid.
    void OnButtonDown();
    void FireGridChange(ROWCOL col) { Point(1).FireEvent(static_cast<DISPID>(col)); }
    void FireGridScroll(ROWCOL col) { Point(1).FireEvent(static_cast<DISPID>(3 + col)); }
    void FireGridModify(ROWCOL col) { Point(1).FireEvent(static_cast<DISPID>(6 + col)); }
    void FireSetFocus() { Point(1).FireEvent(10); }
    void FireProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
        Point(1).FireEvent(13, nMessage, nChar, nRepCnt, nFlags);
    }

private:
    std::optional<LRESULT> OnInitDialog(WPARAM, LPARAM);
    std::optional<LRESULT> OnSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnLButtonDown(WPARAM, LPARAM);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
    std::optional<LRESULT> OnMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnKillFocus(WPARAM, LPARAM);

    // The grid while its window lives; null before WM_INITDIALOG and after the dialog went.
    CZQGridWnd3D* Grid() const;
    void Layout();
    void PlaceErrorWindow();
    void SetCellsInterior(COLORREF colour);
    HRESULT GetComponent(int index, double* val);
    // The unit kind of cell (1, 1): "Length", "Angle", "Time", "Scalar"; empty before any.
    std::string UnitKind() const;
    bool IsAngleGrid() const { return UnitKind() == "Angle"; }
    // Relative mode applies to length and angle grids; other kinds show absolute values.
    bool IsRelative() const;
    // An absolute vector as shown; false when the host cannot convert.
    bool ToShown(QFVec3D& v);
    // The vector a pick gives; false when none can be had.
    bool PickedVector(IHBXSelectionInfo* info, QFVec3D& v);
    void Fire_Pick(IHBXSelectionInfo* pInfo) { Point(1).FireEvent(11, static_cast<IUnknown*>(pInfo)); }
    void Fire_KillFocus() { Point(1).FireEvent(12); }

    fw::ComPtr<IHostOptions> m_pOptions;
    std::unique_ptr<CZQGridWnd3D> m_pWnd;
    CZQGridVecUtilities m_utilities;
    fw::ComPtr<IHBXApplication> m_pApp;
    CZQPickConnection m_pick;
    bool m_bAdvised = false;
    std::unique_ptr<CLSQTextWindow> m_pErrorWnd;
    long m_bEnabled = TRUE;
    QFTran3D m_workingFrame;
    CZQWorkingFrameRegistration m_observer;
    long m_bRelative = TRUE;
    long m_bExact = FALSE;
};
