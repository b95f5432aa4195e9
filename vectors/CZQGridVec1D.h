#pragma once
// The one-value vector grid: a composite control whose one numeric cell edits a number
// with a unit kind, bounds, a step and a number of digits, with spin arrows and a
// validation message under the control. It holds the exact value (internal units) beside
// the rounded text in the cell: reading the value back gives what was set or typed.
//
// SetDigitsAfterDecPoint answers S_FALSE when the count was taken and S_OK when it was
// refused; hosts rely on it.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ZQControls.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"
#include "vectors/CZQGridVecUtilities.h"
#include "vectors/IZQGridVec1DEx.h"

class CLSQTextWindow;
class CZQGridWnd1D;

class CZQGridVec1D : public fw::Dispatch<IZQGridVec1DEx, IZQGridVec1D>, public fw::CompositeControl<CZQGridVec1D> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQGridVec1D, IDispatch>, fw::ControlInterfaces>;

    CZQGridVec1D();
    ~CZQGridVec1D();

    void FinalRelease();

    static std::span<const fw::MessageEntry<CZQGridVec1D>> MessageMap();

    // IZQGridVec1D
    STDMETHODIMP initialize(long type) override;
    STDMETHODIMP getVal(double* val) override;
    STDMETHODIMP setVal(double val) override;
    STDMETHODIMP setType(long type) override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP setStepSize(double stepSize) override;
    STDMETHODIMP IsDataValid(long* bResult) override;
    STDMETHODIMP setLowerBound(double min) override;
    STDMETHODIMP setUpperBound(double max) override;
    STDMETHODIMP SetDigitsAfterDecPoint(int num) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    // The slot after IsWindowEnabled
    STDMETHODIMP SetOnlyLowerBound(long onlyLower) override;

    // Called by the grid window.
    CZQGridVecUtilities& Utilities() { return m_utilities; }
    // The utilities' message under the control (hidden when there is none), then emptied.
    void ShowMessage();
    void HideMessage();
    // The grid got the focus from outside, or was clicked while the focus was elsewhere.
    void OnGridFocus();
    void FireGridChange() { Point(1).FireEvent(1); }
    void FireGridModify() { Point(1).FireEvent(2); }
    void FireGridScroll() { Point(1).FireEvent(3); }
    void FireKillFocus() { Point(1).FireEvent(6); }
    void FireProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
        Point(1).FireEvent(5, nMessage, nChar, nRepCnt, nFlags);
    }

private:
    std::optional<LRESULT> OnInitDialog(WPARAM, LPARAM);
    std::optional<LRESULT> OnSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnMouseWheel(WPARAM, LPARAM) { return 0; }
    std::optional<LRESULT> OnMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnKillFocus(WPARAM, LPARAM) { return 0; }
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);

    // The grid while its window lives; null before WM_INITDIALOG and after the dialog went.
    CZQGridWnd1D* Grid() const;
    void Layout();
    void PlaceErrorWindow();
    void FireSetFocus() { Point(1).FireEvent(4); }

    std::unique_ptr<CLSQTextWindow> m_pErrorWnd;
    std::unique_ptr<CZQGridWnd1D> m_pWnd;
    CZQGridVecUtilities m_utilities;
    long m_bEnabled = TRUE;
    bool m_bCellInitialized = false;
    bool m_bSettingFocus = false;  // setFocus moves the focus itself: no second round
};
