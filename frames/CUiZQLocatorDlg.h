#pragma once
// The modeless locator dialog of the frame controls: six numbers, the translation X, Y, Z
// and the roll-pitch-yaw angles, shown in display units and handed in and out in
// internal ones. Every valid change is reported to the parent at once. The object is made
// with new and deletes itself once its window is gone, after telling the parent.
#include <memory>

#include "HostWindows.h"
#include "QFTran3D.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/MessageMap.h"
#include "framework/ModelessDialog.h"
#include "gridkit/GXTypes.h"
#include "vectors/CZQGridVecUtilities.h"

class CZQLocatorWnd;

class CUiZQLocatorDlg : public fw::ModelessDialog {
public:
    CUiZQLocatorDlg();
    ~CUiZQLocatorDlg() override;

    // Holds a reference to the new parent, the previous one released; null: no callbacks.
    void SetLocatorParent(IZQLocatorDlgParent* parent);
    // Screen position of the dialog's top-left corner, taken at WM_INITDIALOG.
    void SetPosition(int x, int y) { m_position = POINT{x, y}; }

    // Shows the six values (internal units) and keeps them as the last valid ones.
    // Without the grid nothing happens.
    void SetValues(const QFVec3D& translation, const QFVec3D& angles);
    // The six shown values in internal units, a cell being typed in by its live text.
    // Without the grid the outputs are left as they are.
    void GetValues(QFVec3D& translation, QFVec3D& angles);
    // The working frame moved: the same absolute location, shown relative to the new one.
    void OnWorkingFrameMoved();
    void ShowPickColour();
    void ResetColour();
    // The utilities' check of the cell; OK is enabled exactly when it is valid.
    long IsDataValid(UINT* valid, ROWCOL row, ROWCOL col);

    CZQGridVecUtilities& Utilities() { return m_utilities; }
    // The value grid while its window lives; null before WM_INITDIALOG and after the window.
    CZQLocatorWnd* Grid() const;

    // From the grid window.
    void OnGridModifyCell(ROWCOL row, ROWCOL col);
    void OnGridEndEditing(ROWCOL row, ROWCOL col);
    void OnGridClicked();

    std::optional<LRESULT> ProcessMessage(UINT message, WPARAM wp, LPARAM lp) override;

protected:
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    static std::span<const fw::MessageEntry<CUiZQLocatorDlg>> MessageMap();
    std::optional<LRESULT> OnInitDialog(HWND focus, LPARAM init);
    std::optional<LRESULT> OnCommand(WPARAM wp, LPARAM lp);

    void BuildGrid();
    void SetCellsInterior(COLORREF colour);
    // The parent's callback, inside a handler scope so that a parent that closes the
    // dialog meanwhile does not pull it from under the caller.
    void CallParent(HRESULT (STDMETHODCALLTYPE IZQLocatorDlgParent::*callback)());
    void EnableOk(bool enable) { m_okButton.EnableWindow(enable); }
    void KeepValidValues();
    void RestoreValidValues();
    void RecordWorkingFrame();
    double Factor(HRESULT (STDMETHODCALLTYPE IHostOptions::*get)(double*)) const;

    CHBXButton m_okButton;
    CHBXButton m_flipButton;
    CNttDialogTooltipHandler m_tooltips;
    std::unique_ptr<CZQLocatorWnd> m_pWnd;
    fw::ComPtr<IHostOptions> m_pOptions;
    fw::ComPtr<IZQLocatorDlgParent> m_pParent;
    CZQGridVecUtilities m_utilities;
    QFVec3D m_lastTranslation;
    QFVec3D m_lastAngles;
    QFTran3D m_workingFrame;
    POINT m_position{0, 0};
    int m_nUpperBound = 1000000;
    int m_nLowerBound = -1000000;
};
