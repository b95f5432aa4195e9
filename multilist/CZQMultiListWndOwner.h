#pragma once
// What the multi-list's grid window asks of the control that owns it: the validator, the
// disabled state, the pick colour and the error text window, and the notifications that
// become the control's events. Rows and columns are the grid's (data from 1); the control
// fires them 0-based.
#include <windows.h>

#include <string>

#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "gridkit/GXTypes.h"

class CZQMultiListWndOwner {
public:
    // ---- Services
    // The validator, with a reference for the caller; null when there is none.
    virtual fw::ComPtr<IZQTypeValidator> GetValidator() = 0;
    // True after EnableWindow(0).
    virtual bool IsDisabled() const = 0;
    // The control's IsWindowEnabled value; a failure is an error HRESULT.
    virtual HRESULT GetWindowEnabled(long* enabled) = 0;
    // The validator accepts the object and names it; false otherwise (the name untouched).
    virtual bool ValidateAndNameObject(IMORBComparable* object, std::string& name) = 0;
    // The host's "Pick Field" colour; false without it.
    virtual bool GetPickFieldColor(COLORREF& colour) = 0;
    virtual void SetErrorText(const std::string& text) = 0;
    virtual void ShowErrorText(bool show) = 0;
    // The control's own window: it owns the cell tips' tool and gives the grid its size.
    virtual HWND GetControlWindow() const = 0;

    // ---- Notifications (grid indices)
    // DataChanged(row - 1, col - 1).
    virtual void OnDataChanged(ROWCOL row, ROWCOL col) = 0;
    // InsertObject(row - 1, object).
    virtual void OnObjectInserted(ROWCOL row, IMORBComparable* object) = 0;
    // DeleteObject(row - 1, object): the object left a row that stays; the selection, which
    // has not moved, is mirrored into the host's.
    virtual void OnObjectRemoved(ROWCOL row, IMORBComparable* object) = 0;
    // The row is about to go: DeleteRow(row - 1), DeleteObject(row - 1, object) when it holds
    // one, and the host's selection mirrored as it will stand after the removal.
    virtual void OnRowDeleting(ROWCOL row) = 0;
    // DoubleClick(row - 1, col - 1).
    virtual void OnDoubleClick(ROWCOL row, ROWCOL col) = 0;
    // SelectionChanged with each index minus 1; the selected rows mirrored into the host's.
    virtual void OnSelectionChanged(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) = 0;
    // The text of a cell changed under the user's hands; only the object column counts.
    virtual void OnObjectCellModified(ROWCOL row, ROWCOL col) = 0;
    // The left button went down in the grid: the control's setFocus, then the setFocus event.
    virtual void OnGridButtonDown() = 0;

    // ---- Events fired as they stand (0-based where they carry a row)
    virtual void FireNewRow() = 0;
    virtual void FireInsertRow() = 0;
    virtual void FireRowHasBeenDeleted(long row) = 0;
    virtual void FireProcessKeys(UINT message, UINT ch, UINT repeat, UINT flags) = 0;

protected:
    ~CZQMultiListWndOwner() = default;
};
