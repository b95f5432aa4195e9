#pragma once
// The grid window of the multi-list: a header row, one row per host object and an empty
// last row (the new-row line) where names are typed and picked objects go. Columns are
// text, bitmap, check-box, coordinate or static cells as the list description says; one
// column (the object column) shows each row's object, which the row's object cell holds.
// The window keeps the ids of the listed objects so that none is listed twice, validates
// names and objects through the owner's validator, lays the columns out over the control's
// width, and reports edits, keys, clicks and selection to its owner.
//
// Rows and columns are the grid's: row 0 the header, column 0 the hidden row headers, data
// from (1, 1). The base row colour, a disabled column's state and each column's cell kind
// live in the standard and column styles, so that moves, clicks and appended rows cost the
// same in any list length; only cells with a colour of their own (the highlighted object
// cell, refused ones) are reset one by one.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "HostApi.h"
#include "ZQControls.h"
#include "common/ApiIdHash.h"
#include "common/CZQControlGridWnd.h"
#include "framework/ComPtr.h"
#include "vectors/CZQGridBase.h"
#include "vectors/CZQGridVecUtilities.h"

class CZQMultiListWndOwner;

class CZQMultiListWnd : public CZQControlGridWnd<CZQGridBase> {
public:
    // Cell attributes of the object cell and of image cells.
    // The row's object is the object cell's CUiZQComparableItem (its attribute 113).
    static constexpr WORD kAttrRowValid = 117;    // "TRUE" or "FALSE"
    static constexpr WORD kAttrImageIndex = 164;  // index into the grid's image list
    static constexpr WORD kImageControlId = 166;
    static constexpr int kFixedColumnWidth = 19;  // bitmap and check-box columns
    static constexpr COLORREF kBaseRowColour = RGB(250, 250, 250);
    static constexpr COLORREF kDisabledColumnColour = RGB(230, 230, 230);
    static constexpr COLORREF kInvalidCellColour = RGB(240, 0, 0);

    explicit CZQMultiListWnd(CZQMultiListWndOwner* owner);
    ~CZQMultiListWnd() override;

    // ---- Set-up
    // Once, after the dialog item is subclassed: the kit's set-up and the cell controls.
    void InitializeGrid();
    // Header, columns and the first new-row line from the description; false (nothing
    // changed) without one or when its get fails.
    bool Init(IZQMultiListDescription* description);
    // The window fills the control's client area; fixed, explicit and automatic widths.
    void LayoutColumns();

    // ---- Rows and objects
    // Every accepted, unlisted object of the collection on a new row (InsertObject for
    // each); true when at least one was appended.
    bool AppendObjects(IMORBComparableCollection* objects);
    // The object and its name on a row (the new-row line makes a new row); true when placed.
    bool SetRowObject(ROWCOL row, IMORBComparable* object, const std::string& name);
    // A validated object on the current row (the new-row line without a current cell).
    bool ReplaceCurrentRowObject(IMORBComparable* object, const std::string& name);
    // Removes one row; a removed new-row line is replaced by a fresh one.
    void DeleteRow(ROWCOL row);
    // The new-row line current at the object column (plus the focus offset), its editor open.
    bool MoveToNewRow();

    // ---- Shape
    ROWCOL GetItemsCount() const;
    ROWCOL GetColumnCount() const { return m_nColumnCount; }
    // The 1-based object column; GX_INVALID without one.
    ROWCOL GetObjectColumn() const;
    bool HasObjectColumn() const { return m_bHasObjectColumn; }
    // The new-row line: the grid's last row.
    ROWCOL GetNewRowLine() const { return GetRowCount(); }

    // ---- Cells (false for a column of another kind or outside the list)
    bool GetColumnType(ROWCOL col, tColumnType* type) const;
    // The row's object, with a reference; null when it has none.
    fw::ComPtr<IMORBComparable> GetRowObject(ROWCOL row) const;
    // Text, coordinate and static columns: the open editor's text on the active current cell.
    bool GetTextValue(ROWCOL row, ROWCOL col, std::string& text);
    bool GetTextValue(ROWCOL row, ROWCOL col, BSTR* text);
    bool GetCheckBoxValue(ROWCOL row, ROWCOL col, long* value);
    // Internal units; -1.0 for a cell without a number.
    bool GetCoordinateValue(ROWCOL row, ROWCOL col, double* value);
    // Text and static columns. Written with the lock on: false when the grid refused it.
    bool SetTextValue(ROWCOL row, ROWCOL col, const std::string& text);
    bool SetTextValue(ROWCOL row, ROWCOL col, BSTR text);
    // Bitmap values 0 to 6 (and bitmap titles on row 0); others show the blank bitmap, false.
    bool SetBitmapValue(ROWCOL row, ROWCOL col, int value);
    // 1 ticks, anything else clears. Written with the lock on: false when refused.
    bool SetCheckBoxValue(ROWCOL row, ROWCOL col, long value);
    // The value in display units, as the user sees it.
    bool SetCoordinateValue(ROWCOL row, ROWCOL col, double value);
    // The spin control's display value.
    void SetValue(double value, ROWCOL row, ROWCOL col) override;
    // The picture's bitmap as the cell's image; a second call replaces it in place.
    bool SetCellBitmap(ROWCOL row, ROWCOL col, IPicture* picture);
    // 0-based row and column; outside the list nothing changes.
    void SetCellDisabled(long row, long col);
    void SetCellReadOnly(long row, long col);
    void SetCellReadWrite(long row, long col);
    bool IsCellValidNumber(ROWCOL row, ROWCOL col);

    // ---- Columns, colours and switches
    // A grid column greyed, disabled and read-only (new rows too), or back; outside the
    // list nothing changes.
    void EnableColumn(ROWCOL col, bool enable);
    // Every data cell enabled and writable, or disabled and read-only (the control's
    // EnableWindow); rows added later follow. Cells with a state of their own keep it.
    void EnableAllCells(bool enable);
    // The base row colour of every data cell; disabled columns stay grey.
    void SetRowsColor(COLORREF colour);
    void RestoreRowColor(ROWCOL row);
    // The rows white and the row's object cell in the pick colour (nothing without an
    // object column or while the owner is disabled); false when the colour was not set.
    bool HighlightObjectCell(ROWCOL row);
    void MarkObjectCellInvalid(ROWCOL row);
    COLORREF GetBaseRowColour() const { return m_baseRowColour; }
    // Non-zero: several rows can be selected; zero: no selection.
    void EnableMultiSelection(long enable);
    void EnableMultipleObj(long value) { m_nAllowMultipleObjects = value; }
    void SetConsiderSeparateObjects(long value) { m_bConsiderSeparate = value != 0; }
    // Read by the next Init.
    void SetVertScrollbarEnhancedMode(long value) { m_bScrollEnhanced = value != 0; }
    void SetVertScrollbarAutomaticMode(long value) { m_bScrollAutomatic = value != 0; }
    void EnableCellTips() override;

    // ---- Validation and row state
    bool IsRowValid(ROWCOL row) const;
    void SetRowValid(ROWCOL row, bool valid);
    void SetRowObjectAttribute(ROWCOL row, IMORBComparable* object);
    // A typed name: the validator's verdict, then the duplicate test (string 115).
    bool ValidateName(BSTR name, BSTR* error);
    bool ValidateName(const std::string& name, std::string& error);
    // A picked object: as ValidateName.
    bool ValidateObject(IMORBComparable* object, std::string& error);
    bool ValidateRowObject(ROWCOL row, std::string& error);
    bool ValidateAllRows(std::string& error);
    // An object row: highlighted when its object passes, else the error text shown.
    void ValidateRowAndShowError(ROWCOL row);
    void ValidateListAndShowError();
    void AddObjectId(IMORBComparable* object);
    void RemoveObjectId(IMORBComparable* object);
    bool IsObjectInList(IMORBComparable* object);

    // ---- Selection
    void ClearSelection();
    // Every row holding the object selected (added to the selection); false when it is not listed.
    bool SelectObjectRow(IMORBComparable* object);
    // The whole row selected, added to the selection with multi-selection and `add` (or Shift).
    void SelectRow(ROWCOL row, ROWCOL col, bool add);
    // Up (1) or down (2) from the first selected row; the disabled list's arrows.
    void MoveRowSelection(int direction, bool add);
    // The selected rows in ascending order; the current cell's row when none is selected.
    std::vector<ROWCOL> GetSelectedRowList() const;

    // ---- Editing, keys and mouse
    virtual void ToggleCheckBox(ROWCOL row, ROWCOL col);
    // The current cell's text differs from the last committed text.
    bool IsCurrentTextChanged();
    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    // With multi-selection a click keeps the selection, to which it adds the clicked row.
    BOOL DoLButtonDown(UINT flags, POINT pt) override;
    void OnChangedSelection(const CGXRange* range, BOOL dragging, BOOL byKey) override;
    bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    CZQGridVecUtilities& CellUtilities() { return m_cellUtilities; }

private:
    void OnLButtonDown(UINT flags, POINT pt);
    void SelectClickedRow(POINT pt);
    BOOL DeleteRowByKey(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags);
    bool AddNewRow();
    void SetUpColumnCells();
    // The object, its valid flag and (with an object column) its name in one write.
    bool PlaceRowObject(ROWCOL row, IMORBComparable* object, const std::string& name);
    void SetHeaderTitles();
    fw::ComPtr<IZQColumnParams> ColumnParams(ROWCOL col) const;
    bool IsColumnOfType(ROWCOL col, std::initializer_list<tColumnType> types) const;
    // The open editor's text on the active current cell, else the stored one.
    std::string CellText(ROWCOL row, ROWCOL col);
    // The cell current and, where it can be edited, its editor open.
    void MoveAndEdit(ROWCOL row, ROWCOL col);
    bool AppearanceToPart(const ApiId& id, ApiId& partId) const;
    // The id an object is listed under; false when it has none.
    bool ListedId(IMORBComparable* object, ApiId& id) const;
    using Cell = std::pair<ROWCOL, ROWCOL>;
    // Cells whose interior is their own rather than the standard or column style's.
    using OwnInteriors = std::map<Cell, COLORREF>;
    // The base colour everywhere but in disabled columns and, with `keep`, one cell's own colour.
    bool ApplyColours(COLORREF base, std::optional<Cell> keep, COLORREF keepColour);
    bool SetOwnInterior(ROWCOL row, ROWCOL col, COLORREF colour);
    OwnInteriors::iterator ClearOwnInterior(OwnInteriors::iterator it);
    bool IsInList(ROWCOL row, ROWCOL col) const;
    // The 0-based cell of the host's cell-state setters as a grid cell; false outside the list.
    bool ApiCell(long row, long col, CGXRange& cell) const;
    bool SetColumnStyle(ROWCOL col, const CGXStyle& style, GXModifyType mt = gxOverride);

    CZQMultiListWndOwner* m_pOwner;  // not owned
    bool m_bHasObjectColumn = true;
    ROWCOL m_nColumnCount = 0;
    ROWCOL m_nObjectColumn = 0;
    fw::ComPtr<IZQColumnParamsCollection> m_pColumns;
    std::string m_strLastCommitted;
    bool m_bMultiSelection = true;
    std::vector<ROWCOL> m_disabledColumns;
    CZQGridVecUtilities m_cellUtilities;
    bool m_bAllStatic = false;
    ROWCOL m_nFocusOffset = 0;
    long m_nAllowMultipleObjects = 0;
    std::unordered_set<ApiId, ApiIdHasher> m_objectIds;
    bool m_bSelectionEventsSuppressed = false;
    bool m_bConsiderSeparate = false;
    bool m_bAppending = false;
    ROWCOL m_nAppendFirst = 0, m_nAppendLast = 0;
    bool m_bScrollAutomatic = false;
    bool m_bScrollEnhanced = false;
    COLORREF m_baseRowColour = kBaseRowColour;
    OwnInteriors m_ownInteriors;
    std::vector<ROWCOL> m_colouredColumns;  // given an interior of their own by EnableColumn
    bool m_bRightFromLastCell = false;      // the Right key went down on the new-row line's last cell
    bool m_bCheckBoxEdited = false;         // the kit's Space toggle of a check box completed its edit
};
