#pragma once
// The grid: model access, the view (sizes, scrolling, hit-testing, painting),
// the current cell with its editing life cycle, selection, and the hooks a
// derived grid overrides. CGXGridWnd puts it into a window.
//
// One class over several files, by section: CGXGridCore.cpp (set-up, shape,
// styles, controls, hooks), CGXGridCore_Geometry.cpp (axes, sizes, hit-testing,
// scrolling), CGXGridCore_Editing.cpp (current cell, editing, keys, mouse,
// clipboard), CGXGridCore_Selection.cpp, CGXGridCore_Paint.cpp.
//
// Editing life cycle of the current cell:
//   begin:  OnStartEditing (may refuse) -> the cell's control opens its editor
//   change: every user change -> OnModifyCell (programmatic writes fire nothing)
//   end:    OnValidateCell (FALSE keeps the editor open) -> store -> OnEndEditing
//   move:   end (only when modified) -> OnLeftCell -> move -> OnMovedCurrentCell
//   cancel: OnCancelEditing -> the editor reloads the stored value and closes
#include "framework/UniqueAny.h"
#include "gridkit/CGXControl.h"
#include "gridkit/CGXData.h"
#include "gridkit/CGXGdiCache.h"
#include "gridkit/CGXGridParam.h"
#include "gridkit/CGXRange.h"
#include "gridkit/CGXStyle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class CGXToolTipCtrlProxy;

class CGXGridCore {
public:
    CGXGridCore();
    virtual ~CGXGridCore();
    CGXGridCore(const CGXGridCore&) = delete;
    CGXGridCore& operator=(const CGXGridCore&) = delete;

    HWND GridWnd() const { return m_hWnd; }

    // Registers the kit's controls and default sizes; call once the window exists.
    virtual void Initialize();

    // ---- Shape
    // Shrinking past the current cell cancels its edit (OnCancelEditing) and leaves no cell current.
    BOOL SetRowCount(ROWCOL count, UINT flags = GX_SMART) { return SetCount(Dir::Rows, count, flags); }
    BOOL SetColCount(ROWCOL count, UINT flags = GX_SMART) { return SetCount(Dir::Cols, count, flags); }
    ROWCOL GetRowCount() const { return m_data.GetRowCount(); }
    ROWCOL GetColCount() const { return m_data.GetColCount(); }
    // Inserts `count` rows before `row` (row count + 1 appends). An open editor
    // follows its cell, typed text and modified state kept; removing the edited
    // row or column itself cancels the edit (OnCancelEditing).
    BOOL InsertRows(ROWCOL row, ROWCOL count, UINT flags = GX_SMART) {
        return InsertAlong(Dir::Rows, row, count, flags);
    }
    BOOL RemoveRows(ROWCOL from, ROWCOL to, UINT flags = GX_SMART) { return RemoveAlong(Dir::Rows, from, to, flags); }
    BOOL InsertCols(ROWCOL col, ROWCOL count, UINT flags = GX_SMART) {
        return InsertAlong(Dir::Cols, col, count, flags);
    }
    BOOL RemoveCols(ROWCOL from, ROWCOL to, UINT flags = GX_SMART) { return RemoveAlong(Dir::Cols, from, to, flags); }
    void UpdateInsertRows(ROWCOL, ROWCOL, UINT flags = GX_SMART) { Redraw(flags); }
    void UpdateChangedColWidths(ROWCOL, ROWCOL, UINT flags = GX_SMART) { Redraw(flags); }
    BOOL SetRowHeight(ROWCOL from, ROWCOL to, int height, UINT flags = GX_SMART) {
        return SetSizes(Dir::Rows, from, to, height, flags);
    }
    BOOL SetColWidth(ROWCOL from, ROWCOL to, int width, UINT flags = GX_SMART) {
        return SetSizes(Dir::Cols, from, to, width, flags);
    }
    int GetRowHeight(ROWCOL row) const { return Along(Dir::Rows).Size(row); }
    int GetColWidth(ROWCOL col) const { return Along(Dir::Cols).Size(col); }
    void SetDefaultRowHeight(int height) { m_axes[Index(Dir::Rows)].defaultSize = height; }
    void SetDefaultColWidth(int width) { m_axes[Index(Dir::Cols)].defaultSize = width; }

    // ---- View
    void SetScrollBarMode(int bar, UINT mode, BOOL redraw = TRUE);
    void SetAutoScroll(BOOL on) { m_bAutoScroll = on != FALSE; }
    // Answers the previous state; unlocking redraws everything.
    BOOL LockUpdate(BOOL lock = TRUE);
    BOOL IsLockUpdate() const { return m_bLockUpdate; }
    void Redraw(UINT flags = GX_INVALIDATE);
    void InvalidateCell(ROWCOL row, ROWCOL col);
    void InvalidateRange(const CGXRange& range);
    ROWCOL GetTopRow() const { return Along(Dir::Rows).First(); }
    ROWCOL GetLeftCol() const { return Along(Dir::Cols).First(); }
    void SetTopRow(ROWCOL row, UINT flags = GX_SMART) { SetFirst(Dir::Rows, row, flags); }
    void SetLeftCol(ROWCOL col, UINT flags = GX_SMART) { SetFirst(Dir::Cols, col, flags); }
    BOOL ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW, BOOL floatCell = FALSE);
    RECT GetGridRect() const;
    // The cell's rectangle in client coordinates; empty when it is not visible.
    RECT CalcRectFromRowColExEx(ROWCOL row, ROWCOL col) const;
    // The visible (client) row or column under a point: 0 is the header, 1 the
    // top row; GX_INVALID below the last one. GetRow/GetCol turn them into grid numbers.
    ROWCOL CalcClientRowFromPt(POINT pt) const { return Along(Dir::Rows).ClientIndexAt(pt.y); }
    ROWCOL CalcClientColFromPt(POINT pt) const { return Along(Dir::Cols).ClientIndexAt(pt.x); }
    ROWCOL GetRow(ROWCOL clientRow) const { return Along(Dir::Rows).FromClient(clientRow); }
    ROWCOL GetCol(ROWCOL clientCol) const { return Along(Dir::Cols).FromClient(clientCol); }
    // GX_NOHIT, GX_HEADERHIT (row 0 or column 0) or GX_CELLHIT.
    int HitTest(POINT pt, ROWCOL* row, ROWCOL* col, RECT* rect = nullptr) const;
    // Covered cells do not exist here: always FALSE.
    BOOL GetCellRangeRowCol(ROWCOL, ROWCOL, CGXRange&) const { return FALSE; }
    CGXProperties* GetProperties() { return m_param.GetProperties(); }
    CGXGridParam* GetParam() { return &m_param; }
    const CGXGridParam* GetParam() const { return &m_param; }
    // The name of the grid's sheet tab; a grid without tabs keeps it empty.
    const std::string& GetTabName() const { return m_strTabName; }
    void SetTabName(const std::string& name) { m_strTabName = name; }
    // A read-only grid refuses every user change.
    void SetReadOnly(BOOL on) { m_bReadOnly = on != FALSE; }
    BOOL IsReadOnly() const { return m_bReadOnly; }

    // ---- Styles and values
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mt = gxOverride,
                       UINT flags = GX_SMART);
    BOOL SetValueRange(const CGXRange& range, const char* text, GXModifyType mt = gxOverride, UINT flags = GX_SMART);
    BOOL SetValueRange(const CGXRange& range, const std::string& text, GXModifyType mt = gxOverride,
                       UINT flags = GX_SMART) {
        return SetValueRange(range, text.c_str(), mt, flags);
    }
    BOOL SetValueRange(const CGXRange& range, double number, GXModifyType mt = gxOverride, UINT flags = GX_SMART);
    BOOL ChangeStandardStyle(const CGXStyle& style, GXModifyType mt = gxOverride, UINT flags = GX_SMART);
    const CGXStyle& GetStandardStyle() const { return m_data.StandardStyle(); }
    // The cell's own stored style merged into `style`; FALSE outside the grid.
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mt = gxCopy, int type = 0) const;
    // The composed style (cell -> row -> column -> standard).
    void ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style, BOOL applyStandard = TRUE) const;
    // The composed style, valid until the next call.
    const CGXStyle& LookupStyleRowCol(ROWCOL row, ROWCOL col);
    // The stored value text ("" outside the grid).
    std::string GetValueRowCol(ROWCOL row, ROWCOL col) const;
    CGXStyle* CreateStyle() { return new CGXStyle; }
    void RecycleStyle(CGXStyle* style) { delete style; }
    BOOL IsCellReadOnly(ROWCOL row, ROWCOL col) const;
    // Set while a caller needs styles without values (tooltips); values are then left out.
    bool m_bNoValueNeeded = false;

    // ---- Current cell and editing
    BOOL SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags = GX_SCROLLINVIEW | GX_SMART);
    BOOL GetCurrentCell(ROWCOL* row, ROWCOL* col) const;
    BOOL GetCurrentCell(ROWCOL& row, ROWCOL& col) const { return GetCurrentCell(&row, &col); }
    BOOL IsCurrentCell(ROWCOL row = GX_INVALID, ROWCOL col = GX_INVALID) const;
    BOOL IsActiveCurrentCell() const;
    CGXControl* GetControl(ROWCOL row, ROWCOL col);
    CGXControl* GetCurrentCellControl();
    // TRUE stores a modified editor value without hooks; FALSE reloads the editor.
    BOOL TransferCurrentCell(BOOL saveAndValidate = TRUE, UINT flags = GX_UPDATENOW, BOOL createHint = TRUE);
    // Opens the current cell's editor (OnStartEditing may refuse).
    BOOL StartEditing();
    // Ends the edit of the current cell: validation, store, OnEndEditing when modified.
    BOOL EndEditing();
    BOOL CancelEditing();
    // A user edit reaching the model: refused for read-only cells.
    BOOL StoreUserValue(ROWCOL row, ROWCOL col, const std::string& text);

    // ---- Controls
    // The grid owns `control` when `own` is set. `defaultControl` makes it the
    // control of cells that name an unknown id.
    void RegisterControl(WORD id, CGXControl* control, BOOL defaultControl = FALSE, BOOL own = TRUE);
    CGXControl* GetRegisteredControl(WORD id) const;

    // ---- Selection
    BOOL SelectRange(const CGXRange& range, BOOL select = TRUE, BOOL update = TRUE);
    // Sets the range at `pos` of the selection list (a position past the end appends).
    void SetSelection(size_t pos, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    // Ascending, merged row spans of the selection; the current cell's row when
    // nothing is selected and `currentCellAllowed`. Answers the number of spans.
    ROWCOL GetSelectedRows(CRowColArray& starts, CRowColArray& ends, BOOL rangeRowsOnly = FALSE,
                           BOOL currentCellAllowed = TRUE) const;
    BOOL IsSelectedRowCol(ROWCOL row, ROWCOL col) const;

    // ---- Tool tips (the grid owns the proxy)
    void SetTooltipProxy(CGXToolTipCtrlProxy* proxy);
    CGXToolTipCtrlProxy* GetTooltipProxy() const { return m_pTooltipProxy.get(); }

    // ---- Hooks
    // Kit processing of a key message; TRUE when consumed. Unconsumed keys reach
    // the open editor.
    virtual BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0);
    virtual void OnModifyCell(ROWCOL row, ROWCOL col);
    virtual BOOL OnValidateCell(ROWCOL row, ROWCOL col);
    virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
    virtual BOOL OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol);
    virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col);
    virtual BOOL OnStartEditing(ROWCOL row, ROWCOL col);
    virtual BOOL OnCancelEditing(ROWCOL row, ROWCOL col);
    virtual BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt);
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt);
    virtual BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col);
    virtual BOOL DoLButtonDown(UINT flags, POINT pt);
    virtual BOOL DoLButtonUp(UINT flags, POINT pt);
    virtual BOOL DoLButtonDblClk(UINT flags, POINT pt);
    virtual BOOL DoMouseMove(UINT flags, POINT pt);
    virtual void OnGridSetFocus(HWND oldWnd);
    virtual void OnGridKillFocus(HWND newWnd);
    virtual void OnChangedSelection(const CGXRange* range, BOOL dragging, BOOL byKey);
    virtual BOOL Undo();
    virtual BOOL Paste();
    virtual BOOL Copy();

    // ---- Painting and GDI
    // Paints the cells that meet `clip` into `dc` (client coordinates).
    void OnGridDraw(HDC dc, const RECT& clip);
    // The same through a back buffer kept between paints, copied to `dc`.
    void PaintBuffered(HDC dc, const RECT& clip);
    HFONT LookupFont(const CGXFont& font) { return m_gdi.Font(font); }
    HBRUSH LookupBrush(COLORREF color) { return m_gdi.Brush(color); }
    HPEN LookupPen(COLORREF color) { return m_gdi.Pen(color); }

    // ---- Plumbing used by the controls and the window
    // WM_GETDLGCODE: arrows and characters; Tab, Enter and Escape only where consumed.
    virtual UINT GetDlgCode(const MSG* msg) const;
    void OnEditorKillFocus(HWND newFocus);
    // An open editor got the focus straight from outside the grid (a click into it).
    void OnEditorSetFocus(HWND oldFocus);
    BOOL RouteCommand(WPARAM wParam, LPARAM lParam);
    // FALSE while a move with GX_DISPLAYEDITWND opens the editor of a grid without the focus.
    bool EditorTakesFocus() const { return !m_bEditorWithoutFocus; }
    // Sets the scroll bars' ranges and positions; the bars are drawn with the next paint.
    void UpdateScrollbars();
    // The non-client area has been painted (WM_NCPAINT, or BeginPaint before WM_PAINT).
    void OnScrollBarsPainted() { m_bScrollBarsInvalid = false; }
    // BeginPaint has taken the update region: invalidations count again.
    void OnClientPainting() { m_bAllInvalid = false; }
    void OnScroll(int bar, UINT code);
    void OnSizeChanged();

protected:
    HWND m_hWnd = nullptr;

private:
    struct LeaveGuard;

    // Rows and columns are one thing along two axes: every operation on rows
    // is the same operation on columns, written once through Axis.
    enum class Dir { Rows = 0, Cols = 1 };
    class Axis {
    public:
        Axis(const CGXGridCore& grid, Dir dir) : m_grid(grid), m_dir(dir) {}
        bool IsRows() const { return m_dir == Dir::Rows; }
        ROWCOL Count() const;
        // Height or width; 0 outside the grid.
        int Size(ROWCOL i) const;
        // The first scrolled row or column (the top row, the left column).
        ROWCOL First() const;
        // `i` brought into 1..count (1 when the grid is empty).
        ROWCOL Clamp(ROWCOL i) const;
        // `step` rows or columns on from `i`, skipping those of size 0; stops at the ends.
        ROWCOL NextVisible(ROWCOL i, int step) const;
        ROWCOL FirstVisible() const { return Size(1) ? 1 : NextVisible(1, 1); }
        // Client height or width.
        int Extent() const;
        // Client coordinate where a visible `i` starts; -1 when it is not visible.
        int Offset(ROWCOL i) const;
        // The client index (0 the header, 1 the first scrolled one) at a coordinate.
        ROWCOL ClientIndexAt(int coord) const;
        ROWCOL FromClient(ROWCOL clientIndex) const;
        // How many fit below the header (`partial`: counting a cut-off last one).
        ROWCOL VisibleCount(bool partial) const;
        // The highest first row or column that still shows `i` completely.
        ROWCOL FirstShowing(ROWCOL i) const;
        // The part of a cell coordinate along this axis.
        ROWCOL Of(ROWCOL row, ROWCOL col) const { return IsRows() ? row : col; }
        // Every row or column from `i` on, across the whole grid.
        CGXRange From(ROWCOL i) const;
        // Calls f(i, start, size) for the header and then each row or column from
        // First() on, while it starts before `limit` (client coordinates).
        template <class F>
        void ForEachShown(int limit, F&& f) const {
            int at = 0;
            for (ROWCOL i = 0; i <= Count() && at < limit; i = i == 0 ? First() : i + 1) {
                const int size = Size(i);
                f(i, at, size);
                at += size;
            }
        }

    private:
        const CGXGridCore& m_grid;
        Dir m_dir;
    };
    Axis Along(Dir dir) const { return Axis(*this, dir); }
    static int Index(Dir dir) { return int(dir); }
    ROWCOL& CurrentAlong(Dir dir) { return dir == Dir::Rows ? m_nCurRow : m_nCurCol; }

    BOOL SetCount(Dir dir, ROWCOL count, UINT flags);
    BOOL InsertAlong(Dir dir, ROWCOL at, ROWCOL count, UINT flags);
    BOOL RemoveAlong(Dir dir, ROWCOL from, ROWCOL to, UINT flags);
    BOOL SetSizes(Dir dir, ROWCOL from, ROWCOL to, int size, UINT flags);
    void SetFirst(Dir dir, ROWCOL i, UINT flags);
    // Asks once for a paint of the non-client area, where the scroll bars are.
    void InvalidateScrollBars();
    // The current cell goes away with its row or column: an open edit is cancelled.
    void DropCurrentCell();
    bool InGrid(ROWCOL row, ROWCOL col) const;
    CGXRange ClampRange(const CGXRange& range) const;
    BOOL WriteStyle(const CGXRange& range, const CGXStyle& style, GXModifyType mt, UINT flags);
    void AfterCellWrite(const CGXRange& range, bool valueChanged, UINT flags);
    void ComposeInto(ROWCOL row, ROWCOL col, CGXStyle& style, bool applyStandard) const;
    BOOL LeaveCurrentCell(ROWCOL newRow, ROWCOL newCol);
    void MoveTo(ROWCOL row, ROWCOL col, UINT flags);
    BOOL MoveCurrentCell(int dRow, int dCol);
    void SelectOnClick(ROWCOL row, ROWCOL col, UINT flags);
    void DrawCell(HDC dc, ROWCOL row, ROWCOL col, const RECT& rect);
    std::string HeaderLabel(ROWCOL row, ROWCOL col) const;
    bool CanUserEdit(ROWCOL row, ROWCOL col) const;
    BOOL OpenEditorWithText(const std::string& text);
    void DisplayEditor();

    CGXData m_data;
    CGXGridParam m_param;
    CGXGdiCache m_gdi;
    CGXStyle m_lookupStyle;
    CGXStyle m_paintStyle;
    std::map<WORD, std::unique_ptr<CGXControl>> m_ownedControls;
    std::map<WORD, CGXControl*> m_controls;
    CGXControl* m_pDefaultControl = nullptr;
    std::unique_ptr<CGXToolTipCtrlProxy> m_pTooltipProxy;

    ROWCOL m_nCurRow = GX_INVALID, m_nCurCol = GX_INVALID;
    // Per axis (rows, columns): the first scrolled one, default and header sizes, scroll-bar mode.
    struct AxisState {
        ROWCOL first;
        int defaultSize;
        std::optional<int> headerSize;  // unset: the default size
        UINT scrollMode;
    };
    AxisState m_axes[2] = {{1, 20, std::nullopt, GX_SBMODE_AUTO}, {1, 64, 40, GX_SBMODE_AUTO}};
    int m_nScrollBarDepth = 0;          // showing a scroll bar resizes the client area, which updates the bars
    bool m_bScrollBarsInvalid = false;  // their paint asked for and not yet come
    // The whole client area waits for its paint: further invalidations (each a call to
    // the window server) add nothing until it comes.
    bool m_bAllInvalid = false;
    bool m_bAutoScroll = true;
    bool m_bLockUpdate = false;
    bool m_bReadOnly = false;
    std::string m_strTabName;
    bool m_bInitialized = false;
    int m_nInLeave = 0;  // > 0 while the end-of-edit and leave hooks run

    // Mouse state between button down and up.
    ROWCOL m_nPressedRow = GX_INVALID, m_nPressedCol = GX_INVALID;
    bool m_bPressedOnCurrent = false;
    CGXControl* m_pButtonControl = nullptr;  // holds a child (an arrow) down
    bool m_bEditorWithoutFocus = false;
    bool m_bSelecting = false;
    bool m_bDragged = false;  // the drag changed the selection; reported again at button up
    size_t m_nDragRange = 0;

    // Back buffer of the paint, kept between paints.
    fw::UniqueHdc m_memDC;
    fw::UniqueBitmap m_memBitmap;
    HGDIOBJ m_memOldBitmap = nullptr;
    SIZE m_memSize{0, 0};
};
