/*
 * Carries traffic both ways between a COM host and a grid window. Host calls arrive as interface
 * methods that number rows and columns from 0, while the grid reports back through the owner
 * overrides with its own indices, which count from 1. The inline overrides shift those indices
 * down by one and raise numbered events on connection point 1. The grid exists only between
 * WM_INITDIALOG and the end of the dialog, so code that needs it has to go through Grid() and
 * accept null. The host pointer, the validator and the selection flags live in the control and not
 * in the grid, so they don't depend on its window.
 */
#pragma once
// The multi-list: a composite control listing host objects, one per row, beside columns of
// text, bitmaps, check boxes, coordinates and static text. The grid window does the layout,
// the cells, the keys and the duplicate test; this is its COM face: the host's methods, the
// events, picking, validation through a type validator and the mirroring of the list's
// selection into the host's current selection.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "HostApi.h"
#include "ZQControls.h"
#include "common/CZQControlBase.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"
#include "gridkit/GXTypes.h"
#include "multilist/CZQMultiListWndOwner.h"
#include "multilist/IZQMultiListEx.h"
#include "naming/CZQErrorText.h"
#include "naming/CZQPickConnection.h"

// A forward declaration is enough here because the header only holds and returns pointers to the
// grid window; its full definition is needed wherever the control is constructed or destroyed.
class CZQMultiListWnd;

// The list and the pick sink both bring a dispatch side into one object. The interface table
// therefore ties IDispatch to IZQMultiList explicitly, so a query for IDispatch leads to the list
// and not to the sink.
class CZQMultiList : public fw::Dispatch<IZQMultiListEx, IZQMultiList>,
                     public fw::CompositeControl<CZQMultiList>,
                     public CZQPickSinkDispatch,
                     public CZQControlBase,
                     public CZQMultiListWndOwner {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQMultiList, IDispatch>, fw::ControlInterfaces,
                                          fw::Iface<IZQPickControlerEvents>>;

    CZQMultiList();
    // Must stay out of line: deleting m_pWnd needs the complete CZQMultiListWnd, which this header
    // only declares.
    ~CZQMultiList() override;

    // Holds the part of the set-up that can fail, since it can return an HRESULT where a
    // constructor could only throw.
    HRESULT FinalConstruct();
    void FinalRelease();
    // The pick sink also answers the pick controller's event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    // A span doesn't own its entries, so the table behind it has to outlive the call, as a static
    // array does.
    static std::span<const fw::MessageEntry<CZQMultiList>> MessageMap();

    // IZQMultiList
    STDMETHODIMP Init(IZQMultiListDescription* pDescription) override;
    STDMETHODIMP setApplication(IHBXApplication* pApplication) override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP restoreSelection() override;
    STDMETHODIMP SetTypeValidator(IZQTypeValidator* pValidator) override;
    STDMETHODIMP GetColumnType(long colIndex, tColumnType* type) override;
    STDMETHODIMP GetCommandPickLevel(long* pVal) override;
    STDMETHODIMP SetCommandPickLevel(long newVal) override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP GetSelectedObjects(IMORBComparableCollection** ppCollection) override;
    STDMETHODIMP DeleteRow(long nRow) override;
    STDMETHODIMP GetItemsCount(long* count) override;
    STDMETHODIMP IsDataValid(long* bValid) override;
    STDMETHODIMP setCursor(IPicture* pIPicture) override;
    STDMETHODIMP SetObject(long nRow, IMORBComparable* pObj, long* rc) override;
    STDMETHODIMP AppendObject(IMORBComparable* pObj, long* rc) override;
    STDMETHODIMP GetObject(long nRow, IMORBComparable** ppObj, long* rc) override;
    // There are two results to read: the HRESULT for the call itself and rc for the cell, which is
    // 1 when the grid took the write. Success of the first doesn't imply the second.
    STDMETHODIMP SetValue(long nRow, long nCol, VARIANT val, long* rc) override;
    STDMETHODIMP GetValue(long nRow, long nCol, VARIANT* val, long* rc) override;
    STDMETHODIMP SetTextValue(long nRow, long nCol, BSTR val, long* rc) override;
    STDMETHODIMP SetBitmapValue(long nRow, long nCol, int val, long* rc) override;
    STDMETHODIMP GetCurrentRowCol(long* selectedRow, long* selectedCol, long* rc) override;
    STDMETHODIMP EnableMultiSelection(long bEnable) override;
    STDMETHODIMP EnableColumn(long nRow, long bEnable) override;
    STDMETHODIMP SetCheckBoxValue(long nRow, long nCol, long val, long* rc) override;
    STDMETHODIMP SetCellReadOnly(long nRow, long nCol) override;
    STDMETHODIMP SetCellReadWrite(long nRow, long nCol) override;
    STDMETHODIMP SetPickProviders(IDispatchCollection* pTempSelectionClients) override;
    STDMETHODIMP EnableMultipleObj(long bEnable) override;
    STDMETHODIMP SetCurrentCell(long nRow, long nCol) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    STDMETHODIMP SetCellDisabled(long lRow, long lCol) override;
    STDMETHODIMP AppendObjects(IMORBComparableCollection* pCollection) override;
    STDMETHODIMP FindObject(IMORBComparable* pObj, int* nIndex) override;
    STDMETHODIMP SetSelectedObjects(IMORBComparableCollection* pCollection) override;
    STDMETHODIMP SetChangeGeneralSelection(long bChange) override;
    STDMETHODIMP SetCellToolTip(long nRow, long nCol, BSTR toolTip) override;
    STDMETHODIMP SetCellBitmap(long nRow, long nCol, IPicture* pPicture) override;
    STDMETHODIMP SetReadOnlyColor(unsigned long rgbColor) override;
    STDMETHODIMP SetConsiderPartAppearanceAndOriginalPartAsSeperateObjects(long bConsider) override;
    STDMETHODIMP EndEditActiveCell() override;
    STDMETHODIMP IsCellValidNumber(long nRow, long nCol, long* bValid) override;
    STDMETHODIMP SetVertScrollbarEnhancedMode() override;
    STDMETHODIMP SetVertScrollbarAutomaticMode() override;
    // IZQMultiListEx
    STDMETHODIMP SetCoordinateValue(long nRow, long nCol, double value, long* rc) override;
    // IZQPickControlerEvents: the pick sink
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // CZQMultiListWndOwner: the grid window's calls (grid rows and columns).
    fw::ComPtr<IZQTypeValidator> GetValidator() override { return m_pValidator; }
    // Reads m_bDisabled alone, while GetWindowEnabled asks IsWindowEnabled. They are separate
    // questions, so a change to one state must not be assumed to show in the other.
    bool IsDisabled() const override { return m_bDisabled; }
    HRESULT GetWindowEnabled(long* enabled) override { return IsWindowEnabled(enabled); }
    bool ValidateAndNameObject(IMORBComparable* object, std::string& name) override;
    bool GetPickFieldColor(COLORREF& colour) override;
    void SetErrorText(const std::string& text) override;
    void ShowErrorText(bool show) override;
    HWND GetControlWindow() const override { return WindowHandle(); }
    // Grid indices go through Api before they leave: grid cell (3, 2) is reported as row 2, column
    // 1. Skipping the shift would point the host at the next row and column.
    void OnDataChanged(ROWCOL row, ROWCOL col) override { Fire_DataChanged(Api(row), Api(col)); }
    void OnObjectInserted(ROWCOL row, IMORBComparable* object) override { Fire_InsertObject(Api(row), object); }
    void OnObjectRemoved(ROWCOL row, IMORBComparable* object) override;
    void OnRowDeleting(ROWCOL row) override;
    void OnDoubleClick(ROWCOL row, ROWCOL col) override { Fire_DoubleClick(Api(row), Api(col)); }
    void OnSelectionChanged(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) override;
    void OnObjectCellModified(ROWCOL row, ROWCOL col) override;
    void OnGridButtonDown() override;
    // Events 11 and 12 carry no arguments, so a listener learns that a row came but not which one.
    void FireNewRow() override { Point(1).FireEvent(11); }
    void FireInsertRow() override { Point(1).FireEvent(12); }
    // The row goes out exactly as given, without Api, so the caller must already pass the number
    // meant for the host.
    void FireRowHasBeenDeleted(long row) override { Point(1).FireEvent(13, row); }
    void FireProcessKeys(UINT message, UINT ch, UINT repeat, UINT flags) override {
        Point(1).FireEvent(14, message, ch, repeat, flags);
    }

private:
    // A grid index as the events carry it.
    static long Api(ROWCOL index) { return static_cast<long>(index) - 1; }
    // The numbers 1 to 14 are each used once across these helpers and the public ones above.
    // Listeners tell events apart by them, so renumbering or reusing one would break existing
    // hosts.
    void Fire_setFocus() { Point(1).FireEvent(1); }
    // The cast hands FireEvent a plain IUnknown pointer instead of a host-specific type; events 9
    // and 10 do the same for their objects.
    void Fire_Pick(IHBXSelectionInfo* pInfo) { Point(1).FireEvent(2, static_cast<IUnknown*>(pInfo)); }
    void Fire_DataChanged(long nRow, long nCol) { Point(1).FireEvent(3, nRow, nCol); }
    void Fire_TypeValid(long nRow, long nCol) { Point(1).FireEvent(4, nRow, nCol); }
    void Fire_TypeInvalid(long nRow, long nCol) { Point(1).FireEvent(5, nRow, nCol); }
    void Fire_DeleteRow(long nRow) { Point(1).FireEvent(6, nRow); }
    // The order is row, column, row, column, in host numbering. A block over grid rows 2 to 4 and
    // columns 1 to 3 becomes 1, 0, 3, 2.
    void Fire_SelectionChanged(long top, long left, long bottom, long right) {
        Point(1).FireEvent(7, top, left, bottom, right);
    }
    void Fire_DoubleClick(long nRow, long nCol) { Point(1).FireEvent(8, nRow, nCol); }
    void Fire_InsertObject(long nRow, IMORBComparable* object) {
        Point(1).FireEvent(9, nRow, static_cast<IUnknown*>(object));
    }
    void Fire_DeleteObject(long nRow, IMORBComparable* object) {
        Point(1).FireEvent(10, nRow, static_cast<IUnknown*>(object));
    }

    std::optional<LRESULT> OnInitDialog(WPARAM, LPARAM);
    std::optional<LRESULT> OnLButtonDown(WPARAM, LPARAM);
    std::optional<LRESULT> OnMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnShowWindow(WPARAM, LPARAM);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
    std::optional<LRESULT> OnKillFocus(WPARAM, LPARAM);

    // The grid while its window lives; null before WM_INITDIALOG and after the dialog went.
    CZQMultiListWnd* Grid() const;
    // The grid's row count; API rows 0 to it are in range (the last is the new-row line).
    long ItemsCount() const;
    // With an ItemsCount of 3, rows 0 to 3 pass, row 3 being the new-row line, and -1 and 4 are
    // refused.
    bool RowInRange(long nRow) const;
    bool ColumnInRange(long nCol) const;
    bool CellInRange(long nRow, long nCol) const { return RowInRange(nRow) && ColumnInRange(nCol); }
    // A setter's ending: rc 1 and DataChanged for a write the grid took.
    void CellWritten(bool written, long nRow, long nCol, long* rc);
    HRESULT CreateComparableCollection(fw::ComPtr<IMORBComparableCollection>& collection) const;
    // The host's current selection := the objects of the selected rows (with rowsBelow, of the
    // rows under them), while mirroring is on.
    void SyncGeneralSelection(bool rowsBelow);
    // Takes grid indices, unlike the range checks above, so a host row or column needs 1 added
    // first.
    void CancelCellEdit(ROWCOL row, ROWCOL col);

    // Members are destroyed in reverse order, so a grid still held at that point goes last, after
    // m_pValidator and m_errorText. Owner calls that rely on those must have ended by then.
    std::unique_ptr<CZQMultiListWnd> m_pWnd;
    // Starts null, so a path that needs the host has to cope with there being none yet.
    fw::ComPtr<IHBXApplication> m_pApp;
    bool m_bDisabled = false;
    CZQPickConnection m_pick;
    fw::ComPtr<IZQTypeValidator> m_pValidator;
    CZQErrorText m_errorText;
    long m_bEnabled = TRUE;
    // Zero at the start, so a new control leaves the host's current selection alone until
    // mirroring is turned on.
    long m_bChangeGeneralSelection = 0;
    std::vector<ApiId> m_savedSelection;
    // Light grey, 192 in each of the three channels; as they are equal, the blue-green-red order
    // of COLORREF makes no difference here.
    COLORREF m_readOnlyColor = 0xC0C0C0;
};
