/*
 * Runs a grid as a list of objects, one to a row, with the last row kept as the empty line for the
 * next object. Each object sits in the style of its row's object cell beside a validity mark,
 * while m_objectIds repeats the listed ids for the duplicate check, so rows and ids must change
 * together. InitializeGrid comes before Init, whose column styles name the controls registered
 * there. Grid callbacks for keys, mouse and editing change rows, ask the owner's validator and
 * report to the owner, whose sinks may change the list before the call returns.
 */
#include "multilist/CZQMultiListWnd.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <utility>

#include "common/CellColours.h"
#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "gridkit/CGXBitmapButton.h"
#include "gridkit/CGXCheckBox.h"
#include "multilist/CZQGXBitmapControl.h"
#include "multilist/CZQGXToolTipCtrlProxy.h"
#include "multilist/CZQMultiListWndOwner.h"
#include "naming/CUiZQComparableItem.h"
#include "resources/resource.h"
#include "validators/ComparableToApiId.h"
#include "validators/ValidatorText.h"

namespace {

constexpr UINT kMoveFlags = GX_SCROLLINVIEW | GX_SMART;
// The validity mark is text in a user attribute of the object cell. A cell without the attribute
// does not compare equal to "TRUE", so an unmarked row counts as not valid.
constexpr char kValid[] = "TRUE";
constexpr char kInvalid[] = "FALSE";
constexpr WORD kSelectionFlagsAtInit = 253;
constexpr int kPartAppearanceType = 122;
// The control characters of Ctrl+V, Ctrl+X and Ctrl+Z: no paste, cut or undo.
constexpr UINT kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;

// The bitmap buttons and the bitmap each shows.
struct BitmapButton {
    WORD control;
    UINT bitmap;
};
constexpr BitmapButton kBitmapButtons[] = {
    {121, IDB_CELL_BLANK},    {123, IDB_CELL_CHECK},  {122, IDB_CELL_CROSS},   {124, IDB_CELL_CHECKMINUS},
    {125, IDB_CELL_QUESTION}, {126, IDB_CELL_RELABS}, {165, IDB_CELL_WARNING},
};
// Bitmap columns start with this control, and SetBitmapValue falls back to it for a value outside
// the table.
constexpr WORD kBlankBitmapControl = 121;
// Bitmap values 0 to 6 and the control of each.
constexpr WORD kBitmapValueControls[] = {123, 124, 122, 121, 125, 126, 165};

// Columns of these kinds get the fixed width whatever their parameters say, and take no part of
// the leftover width.
bool IsFixed(tColumnType type) { return type == BITMAP_COLUMN || type == CHECKBOX_COLUMN; }

// Compares the object's own id, without the step from appearance to part that ListedId makes. A
// null object, or one without an id, equals nothing.
bool IsEqualId(IMORBComparable* object, const ApiId& id) {
    ApiId other;
    return object && zq::ComparableToApiId(object, other) && other == id;
}

}  // namespace

// The owner must not be null: the methods here call it without a test.
CZQMultiListWnd::CZQMultiListWnd(CZQMultiListWndOwner* owner) : m_pOwner(owner), m_objectIds(500) {
    m_disabledColumns.reserve(64);
    m_cellUtilities.SetGrid(this);
}

CZQMultiListWnd::~CZQMultiListWnd() = default;

// ---------------------------------------------------------------- set-up

void CZQMultiListWnd::InitializeGrid() {
    Initialize();
    const HINSTANCE resources = fw::ResourceInstance();
    // release() gives the control up to the grid, so nothing in this class may delete it
    // afterwards.
    for (const BitmapButton& button : kBitmapButtons)
        RegisterControl(button.control, std::make_unique<CGXBitmapButton>(this, resources, button.bitmap).release(),
                        FALSE, TRUE);
    // SetCellBitmap puts this id into a cell's style, so the control must be known to the grid
    // before the first picture is set.
    RegisterControl(kImageControlId, std::make_unique<CZQGXBitmapControl>(this).release(), FALSE, TRUE);
    RegisterControl(GX_IDS_CTRL_CHECKBOX, std::make_unique<CGXCheckBox>(this).release(), FALSE, TRUE);
    m_cellUtilities.RegisterSpinControl(false);
}

// Fails before anything is touched: with a null description, or one whose get() reports an error,
// the list keeps its old columns, rows and ids.
bool CZQMultiListWnd::Init(IZQMultiListDescription* description) {
    fw::ComPtr<IZQColumnParamsCollection> columns;
    long selectionColumn = 0;
    if (!description || FAILED(description->get(columns.put(), &selectionColumn))) return false;

    if (GetRowCount()) {
        SetRowCount(0);
        SetColCount(0);
        // The objects go with their rows: none of them is listed any more.
        m_objectIds.clear();
        // Colours recorded for the old cells would otherwise be cleared or moved on cells of the
        // new description.
        m_ownInteriors.clear();
    }
    m_pColumns = columns;
    int count = 0;
    // A count that is negative or cannot be read becomes 0 before the cast to the unsigned ROWCOL,
    // where -1 would turn into a huge column number. The grid is then set up without columns.
    if (!m_pColumns || FAILED(m_pColumns->get_Count(&count)) || count < 0) count = 0;
    m_nColumnCount = ROWCOL(count);
    m_nFocusOffset = 0;
    // A selection column at or beyond the last column names no column of the grid.
    if (selectionColumn < 0 || ROWCOL(selectionColumn) >= m_nColumnCount) {
        // Without an object column the objects are still kept, in the style of column 1, but their
        // names are not shown there.
        m_bHasObjectColumn = false;
        m_nObjectColumn = 1;
        // A negative selection column tells where the focus goes instead: -1 gives offset 0 and -3
        // gives offset 2, which MoveToNewRow adds to column 1. In a grid of four columns -9 is
        // capped at offset 3, the last column.
        if (selectionColumn < 0 && m_nColumnCount)
            m_nFocusOffset = std::min<ROWCOL>(ROWCOL(-(selectionColumn + 1)), m_nColumnCount - 1);
    } else {
        m_bHasObjectColumn = true;
        // Descriptions count columns from 0 and the grid from 1, column 0 being the row header:
        // selection column 2 is grid column 3.
        m_nObjectColumn = ROWCOL(selectionColumn) + 1;
        // The object column has to be text. GetTextValue reads no check box or bitmap column, so
        // OnValidateCell would find such a cell empty and refuse it.
        tColumnType type = TEXT_COLUMN;
        if (auto params = ColumnParams(m_nObjectColumn);
            params && SUCCEEDED(params->GetType(&type)) && type != TEXT_COLUMN)
            // A description that keeps its type leaves that column of its kind.
            (void)params->setType(TEXT_COLUMN);
    }

    WriteUnlocked([&] {
        // The single row is the empty line for the first object; GetItemsCount leaves it out.
        SetRowCount(1);
        SetColCount(m_nColumnCount);
        // Width 0 hides the row header, which still exists as column 0.
        SetColWidth(0, 0, 0);
        GetParam()->EnableTrackColWidth(FALSE);
        GetParam()->EnableSelection(kSelectionFlagsAtInit);
        // Has to follow the row and column counts: ApplyColours does nothing while either is zero.
        SetRowsColor(kBaseRowColour);
        // Disabled columns stay disabled over a new description.
        for (ROWCOL col : std::vector<ROWCOL>(m_disabledColumns))
            if (col <= m_nColumnCount) EnableColumn(col, false);
        // Titles go in before the header is disabled. A bitmap title is written with gxCopy, which
        // replaces the whole style of its cell and would wipe out the disabled and read-only
        // settings made below.
        SetHeaderTitles();
        SetStyleRange(CGXRange(0, 0, 0, m_nColumnCount), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    });
    // Always shown, or (automatic) shown when needed; the enhanced bit as the host asks.
    const UINT mode = (m_bScrollAutomatic ? GX_SBMODE_ALWAYS | GX_SBMODE_AUTO : GX_SBMODE_ALWAYS) |
                      (m_bScrollEnhanced ? GX_SBMODE_ENHANCED : 0u);
    SetScrollBarMode(GX_SB_VERT, mode, TRUE);
    // Kinds are set before the layout, although both read the column types afresh and so agree on
    // them.
    SetUpColumnCells();
    LayoutColumns();
    return true;
}

void CZQMultiListWnd::SetHeaderTitles() {
    for (ROWCOL col = 1; col <= m_nColumnCount; ++col) {
        const auto params = ColumnParams(col);
        tColumnType titleType = TEXT_COLUMN;
        int bitmap = 0;
        if (params && SUCCEEDED(params->GetTitleType(&titleType)) && titleType == BITMAP_COLUMN) {
            // Row 0 passes SetBitmapValue's test of the column type, so a text column can carry a
            // bitmap title. If the bitmap cannot be read the header cell is left as it is.
            if (SUCCEEDED(params->GetBitmapTitle(&bitmap))) SetBitmapValue(0, col, bitmap);
            continue;
        }
        fw::Bstr title;
        // A title that cannot be read is written as empty text, which also clears what stood in
        // the header before.
        const std::string text = params && SUCCEEDED(params->GetTitle(title.receive())) ? title.ToNarrow() : "";
        WriteUnlocked([&] { SetValueRange(CGXRange(0, col), text); });
    }
}

// The cells of a column are all of its kind: the kind's set-up is the column's style, so
// that a new row needs no writes of its own. A check box's value "1" there ticks new rows.
void CZQMultiListWnd::SetUpColumnCells() {
    // LayoutColumns carries the kind along in the same way from the same start. Types check box,
    // unreadable, text are taken as check box, check box, text in both.
    tColumnType kind = TEXT_COLUMN;
    ROWCOL statics = 0;
    WriteUnlocked([&] {
        for (ROWCOL col = 1; col <= m_nColumnCount; ++col) {
            // A column whose type cannot be read is of the previous column's kind.
            tColumnType type = kind;
            if (GetColumnType(col, &type)) kind = type;
            switch (kind) {
            case BITMAP_COLUMN: SetColumnStyle(col, CGXStyle().SetControl(kBlankBitmapControl)); break;
            case CHECKBOX_COLUMN: SetColumnStyle(col, CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX).SetValue("1")); break;
            case COORDINATE_COLUMN: {
                // The cell utilities set up a cell: the first row's, which then hands it on.
                m_cellUtilities.InitCell("1DVec", 1, col);
                m_cellUtilities.SetUnitType(0, 1, col);
                CGXStyle cell;
                GetStyleRowCol(1, col, cell, gxCopy);
                // The column takes the set-up without the value; with it, new rows would start
                // with the first cell's content.
                cell.SetIncludeValue(false);
                SetColumnStyle(col, cell);
                // An empty style written with gxCopy takes the first cell's own settings away
                // again, so that row 1 follows the column's style like later rows.
                SetStyleRange(CGXRange(1, col), CGXStyle(), gxCopy);
                break;
            }
            case STATIC_COLUMN:
                SetColumnStyle(col, CGXStyle().SetControl(GX_IDS_CTRL_STATIC));
                ++statics;
                break;
            default: break;
            }
        }
    });
    // True for a grid without columns as well, since 0 equals 0.
    m_bAllStatic = statics == m_nColumnCount;
}

// Works in two passes: the first sorts the columns into fixed, explicit and automatic and adds up
// the explicit widths, the second sets the widths and adds up what they use. What remains goes to
// a single column at the end.
void CZQMultiListWnd::LayoutColumns() {
    if (!m_pColumns) return;
    HWND control = m_pOwner->GetControlWindow();
    // Without a control window of the owner's, the grid fills its own parent.
    if (!control) control = ::GetParent(GridWnd());
    RECT client{};
    ::GetClientRect(control, &client);
    if (GridWnd()) ::MoveWindow(GridWnd(), 0, 0, client.right - client.left, client.bottom - client.top, TRUE);

    // Fixed columns are 19 pixels; explicit ones keep their width; automatic ones
    // (any negative width) share what is left.
    struct Column {
        bool fixed;
        long width;
    };
    std::vector<Column> columns;
    tColumnType kind = TEXT_COLUMN;
    ROWCOL fixed = 0, explicitCount = 0;
    long explicitSum = 0;
    for (ROWCOL col = 1; col <= m_nColumnCount; ++col) {
        // GetColumnType writes its result on success alone, so the kind of the column before
        // stands in for an unreadable one.
        tColumnType type = kind;
        if (GetColumnType(col, &type)) kind = type;
        // A width that cannot be read counts as automatic.
        long width = -1;
        if (auto params = ColumnParams(col); !params || FAILED(params->GetWidth(&width))) width = -1;
        const Column c{IsFixed(kind), width};
        // Fixed is tested first: a check box column with a width of 50 in its parameters is still
        // fixed, and its 50 must not enter explicitSum.
        if (c.fixed) ++fixed;
        else if (c.width >= 0) {
            ++explicitCount;
            explicitSum += c.width;
        }
        columns.push_back(c);
    }
    // For a client width of 400, four columns and a 17-pixel scroll bar this is 400 - 4 - 17 - 3 =
    // 376.
    const long available =
        long(client.right - client.left) - long(m_nColumnCount) - ::GetSystemMetrics(SM_CXVSCROLL) - 3;
    long automatic = 0;
    // Cannot wrap below zero, because a column is counted as fixed or as explicit but not as both.
    const ROWCOL automaticCount = m_nColumnCount - explicitCount - fixed;
    // With 376 available, one fixed column and one of 100, two automatic columns get (376 - 19 -
    // 100) / 2 - 1 = 127 each. When the others need more than there is, automatic columns shrink
    // to 0.
    if (automaticCount > 0)
        automatic =
            std::max(0L, (available - kFixedColumnWidth * long(fixed) - explicitSum) / long(automaticCount) - 1);
    auto widthOf = [&](const Column& c) {
        return c.fixed ? long(kFixedColumnWidth) : c.width >= 0 ? c.width : automatic;
    };
    long used = 0;
    for (ROWCOL col = 1; col <= m_nColumnCount; ++col) {
        const long width = widthOf(columns[col - 1]);
        SetColWidth(col, col, int(width));
        used += width;
    }
    // Continuing the example, 19 + 100 + 127 + 127 = 373 are used, which leaves 376 - 373 - 1 = 2
    // pixels. The result is negative when explicit widths exceed the room; the receiving column is
    // then narrowed, down to 0 at the least.
    const long leftover = available - used - 1;
    // The leftover goes to the object column, or without one to the first column that is
    // not fixed; fixed columns stay 19 pixels.
    ROWCOL receiver = 0;
    // If no column qualifies, receiver stays 0 and the leftover is not given out.
    if (m_bHasObjectColumn) receiver = m_nObjectColumn;
    else
        for (ROWCOL col = 1; col <= m_nColumnCount && !receiver; ++col)
            if (!columns[col - 1].fixed) receiver = col;
    if (receiver && receiver <= m_nColumnCount && !columns[receiver - 1].fixed)
        SetColWidth(receiver, receiver, int(std::max(0L, widthOf(columns[receiver - 1]) + leftover)));
    UpdateChangedColWidths(0, m_nColumnCount);
}

// ---------------------------------------------------------------- rows and objects

bool CZQMultiListWnd::AddNewRow() {
    // A disabled list's or column's state and the cells' kinds are the standard and column
    // styles': the new row takes them without a write of its own.
    BOOL inserted = FALSE;
    // The row goes in below the last one, so the former empty line becomes free for an object and
    // the new row is the empty line.
    WriteUnlocked([&] { inserted = InsertRows(GetRowCount() + 1, 1); });
    UpdateInsertRows(GetRowCount(), 1);
    return inserted != FALSE;
}

// Fills the empty line with one object after another, adding a new line below for each. With 3
// rows the first object lands in row 3 and the grid grows to 4. Returns true if at least one
// object was placed.
bool CZQMultiListWnd::AppendObjects(IMORBComparableCollection* objects) {
    if (!objects) return false;
    bool appended = false;
    const ROWCOL first = GetRowCount();
    ROWCOL last = first;
    // Painting waits until all the rows are in. The earlier lock state is put back at the end, so
    // a caller that had locked the grid itself keeps its lock.
    const BOOL wasLocked = LockUpdate(TRUE);
    WriteUnlocked([&] {
        long count = 0;
        if (FAILED(objects->Count(&count))) return;
        for (long i = 0; i < count; ++i) {
            fw::ComPtr<IMORBComparable> object;
            // An object that cannot be fetched, is null or is refused by the owner is passed over,
            // and the rest are still appended.
            if (FAILED(objects->GetObjAt(i, object.put())) || !object) continue;
            std::string name;
            if (!m_pOwner->ValidateAndNameObject(object.get(), name)) continue;
            ApiId id;
            // While several equal objects are allowed, ids are neither looked up nor recorded, so
            // this stays false.
            const bool identified = !m_nAllowMultipleObjects && ListedId(object.get(), id);
            if (identified && m_bHasObjectColumn && m_objectIds.count(id)) continue;
            // Taken before AddNewRow, while the empty line still has this number.
            const ROWCOL row = GetRowCount();
            TransferCurrentCell(FALSE);
            const bool added = AddNewRow();
            TransferCurrentCell(TRUE);
            const bool written = PlaceRowObject(row, object.get(), name);
            // With an object column, success means that the object was written into its cell;
            // without one, that the row was added.
            const bool placed = m_bHasObjectColumn ? written : added;
            appended = appended || placed;
            if (placed) last = row;
            // Becomes the text that IsCurrentTextChanged compares with, so a name put in here does
            // not pass for something the user typed.
            m_strLastCommitted = name;
            if (identified) m_objectIds.insert(id);
            m_pOwner->OnObjectInserted(row, object.get());
        }
    });
    m_pOwner->ShowErrorText(false);
    if (appended) {
        // Moving the cursor may end an edit in a row just filled. OnEndEditing sees the flag and
        // the row range and hands such a row straight to the kit, without validating it or adding
        // its object a second time.
        m_bAppending = true;
        m_nAppendFirst = first;
        m_nAppendLast = last;
        MoveToNewRow();
        m_bAppending = false;
    }
    LockUpdate(wasLocked);
    return appended;
}

// Replaces the object of an existing row, or appends when the row is the empty line or lies beyond
// it: in a grid of 4 rows, row 9 is taken as row 4 and a fifth line is added. Refusals come before
// any change.
bool CZQMultiListWnd::SetRowObject(ROWCOL row, IMORBComparable* object, const std::string& name) {
    if (!object || row == 0 || row == GX_INVALID) return false;
    if (!m_nAllowMultipleObjects && IsObjectInList(object)) return false;
    bool placed = true;
    // Keeps the replaced object alive after its row is overwritten, for the owner's notice and for
    // taking its id out.
    fw::ComPtr<IMORBComparable> old;
    WriteUnlocked([&] {
        const bool onNewRowLine = row >= GetRowCount();
        if (!onNewRowLine) {
            SetCurrentCell(row, m_nObjectColumn, kMoveFlags);
            // Must be read before PlaceRowObject writes the new object over it.
            old = GetRowObject(row);
        } else {
            row = GetRowCount();
            TransferCurrentCell(FALSE);
            AddNewRow();
            TransferCurrentCell(TRUE);
        }
        // Without an object column a failed write still counts as placed.
        placed = PlaceRowObject(row, object, name) || !m_bHasObjectColumn;
        if (old) m_pOwner->OnObjectRemoved(row, old.get());
        m_strLastCommitted = name;
        m_pOwner->ShowErrorText(false);
        if (onNewRowLine) MoveToNewRow();
    });
    // The old id goes before the new one comes. In the other order, two objects listed under the
    // same id would leave the set without it.
    if (old) RemoveObjectId(old.get());
    if (placed) AddObjectId(object);
    // Reported once rows and ids agree again, because the sink may call back into the list.
    m_pOwner->OnDataChanged(row, m_nObjectColumn);
    // A sink may have changed the list.
    if (row < GetRowCount()) ValidateRowAndShowError(row);
    m_pOwner->OnObjectInserted(row, object);
    return placed;
}

// Object, validity mark and name go into the cell in a single write, so no state shows a new
// object under an old mark.
bool CZQMultiListWnd::PlaceRowObject(ROWCOL row, IMORBComparable* object, const std::string& name) {
    CGXStyle style;
    style.SetUserAttribute(CUiZQComparableItem::kAttributeId, CUiZQComparableItem(object))
        .SetUserAttribute(kAttrRowValid, kValid);
    if (m_bHasObjectColumn) style.SetValue(name);
    BOOL written = FALSE;
    WriteUnlocked([&] { written = SetStyleRange(CGXRange(row, m_nObjectColumn), style); });
    return written != FALSE;
}

bool CZQMultiListWnd::ReplaceCurrentRowObject(IMORBComparable* object, const std::string& name) {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    // Without a current cell the empty line is the target, so the object is appended instead of
    // replacing one.
    if (!GetCurrentCell(row, col)) row = GetRowCount();
    std::string error;
    // The object is validated first, so a refused one leaves the row as it was. The reason is not
    // passed on.
    return ValidateObject(object, error) && SetRowObject(row, object, name);
}

void CZQMultiListWnd::DeleteRow(ROWCOL row) {
    if (row == 0 || row > GetRowCount()) return;
    const ROWCOL oldCount = GetRowCount();
    // Called while the row still stands, so the sink can read it.
    m_pOwner->OnRowDeleting(row);
    // A sink may have changed the list.
    if (row > GetRowCount()) return;
    // Fetched before the removal, after which this row number belongs to the next row.
    const fw::ComPtr<IMORBComparable> object = GetRowObject(row);
    BOOL removed = FALSE;
    WriteUnlocked([&] { removed = RemoveRows(row, row); });
    if (removed) {
        // Recorded colours are keyed by row and have to move up with their cells: when row 3 goes,
        // the entry for (5, 2) becomes (4, 2), entries of row 3 are dropped and those of row 2
        // stay.
        OwnInteriors moved;
        for (const auto& [cell, colour] : m_ownInteriors)
            if (cell.first != row) moved[{cell.first > row ? cell.first - 1 : cell.first, cell.second}] = colour;
        m_ownInteriors.swap(moved);
        if (object) RemoveObjectId(object.get());
    }
    // Row numbers are compared with the count from before the deletion: if the empty line itself
    // was deleted, a fresh one takes its place.
    if (row == oldCount) {
        AddNewRow();
        MoveToNewRow();
    }
    // The whole list is checked, since the deleted row may have been the one the shown error was
    // about.
    if (removed) ValidateListAndShowError();
    SetSelection(GetParam()->GetRangeList()->GetCount(), row, 1, row, m_nColumnCount);
}

bool CZQMultiListWnd::MoveToNewRow() {
    // The offset is non-zero just in lists without an object column, where the object column
    // number is 1: offset 2 puts the cursor in column 3.
    MoveAndEdit(GetRowCount(), m_nObjectColumn + m_nFocusOffset);
    return HighlightObjectCell(GetRowCount());
}

void CZQMultiListWnd::MoveAndEdit(ROWCOL row, ROWCOL col) {
    // The editor takes the focus only when the grid has it (a host's call moves no focus).
    SetCurrentCell(row, col, kMoveFlags | GX_DISPLAYEDITWND);
}

// ---------------------------------------------------------------- shape and cells

ROWCOL CZQMultiListWnd::GetItemsCount() const { return GetRowCount() ? GetRowCount() - 1 : 0; }

// Callers get GX_INVALID for a list without an object column, although m_nObjectColumn is 1
// internally.
ROWCOL CZQMultiListWnd::GetObjectColumn() const { return m_bHasObjectColumn ? m_nObjectColumn : GX_INVALID; }

// Accepts the empty last line but not the header row.
bool CZQMultiListWnd::IsInList(ROWCOL row, ROWCOL col) const {
    return row >= 1 && row <= GetRowCount() && col >= 1 && col <= m_nColumnCount;
}

// Translates the grid's column, counted from 1, to the collection's index, counted from 0: column
// 3 is item 2. The result is empty for a column outside the grid or one that cannot be fetched, so
// callers test it.
fw::ComPtr<IZQColumnParams> CZQMultiListWnd::ColumnParams(ROWCOL col) const {
    fw::ComPtr<IZQColumnParams> params;
    if (!m_pColumns || col < 1 || col > m_nColumnCount || FAILED(m_pColumns->GetObjAt(int(col - 1), params.put())))
        return {};
    return params;
}

// Leaves *type untouched on failure, which is what the loops carrying a kind from column to column
// rely on.
bool CZQMultiListWnd::GetColumnType(ROWCOL col, tColumnType* type) const {
    const auto params = ColumnParams(col);
    tColumnType read = TEXT_COLUMN;
    if (!type || !params || FAILED(params->GetType(&read))) return false;
    *type = read;
    return true;
}

bool CZQMultiListWnd::IsColumnOfType(ROWCOL col, std::initializer_list<tColumnType> types) const {
    tColumnType type = TEXT_COLUMN;
    return GetColumnType(col, &type) && std::find(types.begin(), types.end(), type) != types.end();
}

// Reads the object from the style of the object cell, also in lists that show no object column.
// Empty for the header row and for a cell that holds no object.
fw::ComPtr<IMORBComparable> CZQMultiListWnd::GetRowObject(ROWCOL row) const {
    CGXStyle style;
    if (row == 0 || !GetStyleRowCol(row, m_nObjectColumn, style, gxCopy)) return {};
    return CUiZQComparableItem::ObjectOf(style);
}

std::string CZQMultiListWnd::CellText(ROWCOL row, ROWCOL col) {
    if (IsCurrentCell(row, col)) {
        // While the cell is being edited its text lives in the control and the grid still has the
        // old value. Validation needs the text as typed.
        if (CGXControl* control = GetCurrentCellControl(); control && control->IsActive()) {
            std::string live;
            control->GetValue(live);
            return live;
        }
    }
    return GetValueRowCol(row, col);
}

bool CZQMultiListWnd::GetTextValue(ROWCOL row, ROWCOL col, std::string& text) {
    // A refusal leaves the text untouched, so a caller that ignores the answer must start with an
    // empty string.
    if (!IsInList(row, col) || !IsColumnOfType(col, {TEXT_COLUMN, COORDINATE_COLUMN, STATIC_COLUMN})) return false;
    text = CellText(row, col);
    return true;
}

bool CZQMultiListWnd::GetTextValue(ROWCOL row, ROWCOL col, BSTR* text) {
    std::string narrow;
    return text && GetTextValue(row, col, narrow) && SUCCEEDED(fw::NarrowToBstrOut(narrow, text));
}

bool CZQMultiListWnd::GetCheckBoxValue(ROWCOL row, ROWCOL col, long* value) {
    // Text that is no number, the empty text included, reads as 0.
    if (!value || !IsInList(row, col) || !IsColumnOfType(col, {CHECKBOX_COLUMN})) return false;
    *value = std::atoi(CellText(row, col).c_str());
    return true;
}

bool CZQMultiListWnd::GetCoordinateValue(ROWCOL row, ROWCOL col, double* value) {
    if (!value || !IsInList(row, col) || !IsColumnOfType(col, {COORDINATE_COLUMN})) return false;
    m_cellUtilities.GetValue(value, row, col);
    return true;
}

bool CZQMultiListWnd::SetTextValue(ROWCOL row, ROWCOL col, const std::string& text) {
    if (!IsInList(row, col) || !IsColumnOfType(col, {TEXT_COLUMN, STATIC_COLUMN})) return false;
    // With the lock on: a read-only cell refuses the text, and so does the answer.
    return SetValueRange(CGXRange(row, col), text) != FALSE;
}

bool CZQMultiListWnd::SetTextValue(ROWCOL row, ROWCOL col, BSTR text) {
    return SetTextValue(row, col, fw::NarrowFromBstr(text));
}

bool CZQMultiListWnd::SetCheckBoxValue(ROWCOL row, ROWCOL col, long value) {
    if (!IsInList(row, col) || !IsColumnOfType(col, {CHECKBOX_COLUMN})) return false;
    // Just 1 ticks the box; 0, 2 and -1 all clear it.
    return SetValueRange(CGXRange(row, col), value == 1 ? "1" : "0") != FALSE;
}

bool CZQMultiListWnd::SetCoordinateValue(ROWCOL row, ROWCOL col, double value) {
    if (!IsInList(row, col) || !IsColumnOfType(col, {COORDINATE_COLUMN})) return false;
    // The cell utilities write without the lock; a read-only cell refuses as the lock would.
    if (IsCellReadOnly(row, col)) return false;
    // With a unit factor of 1000 a value of 0.5 is written as 500.
    m_cellUtilities.SetValue(value * m_cellUtilities.GetLengthUnitFactor(), row, col);
    return true;
}

void CZQMultiListWnd::SetValue(double value, ROWCOL row, ROWCOL col) { SetCoordinateValue(row, col, value); }

bool CZQMultiListWnd::SetBitmapValue(ROWCOL row, ROWCOL col, int value) {
    if (col < 1 || col > m_nColumnCount || row > GetRowCount()) return false;
    tColumnType type = TEXT_COLUMN;
    const bool typed = GetColumnType(col, &type);
    // Bitmap cells, and header cells for bitmap titles.
    if (row != 0 && (!typed || type != BITMAP_COLUMN)) return false;
    // Value 2 selects control 122, the cross. Value 9 lies outside the table: the cell turns blank
    // and the answer is false although the write was made.
    const bool known = value >= 0 && value < int(std::size(kBitmapValueControls));
    const WORD control = known ? kBitmapValueControls[value] : kBlankBitmapControl;
    BOOL written = FALSE;
    // gxCopy replaces the cell's whole own style, not merely its control.
    WriteUnlocked([&] { written = SetStyleRange(CGXRange(row, col), CGXStyle().SetControl(control), gxCopy); });
    return known && written;
}

// The cell remembers its place in the grid's image list in a user attribute. The first picture
// adds an image and records the index; later ones replace that image, so the list does not grow
// with repeated calls.
bool CZQMultiListWnd::SetCellBitmap(ROWCOL row, ROWCOL col, IPicture* picture) {
    OLE_HANDLE handle = 0;
    if (!picture || !IsInList(row, col) || FAILED(picture->get_Handle(&handle))) return false;
    const HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    CGXStyle style;
    GetStyleRowCol(row, col, style, gxCopy);
    const std::string stored = style.GetUserAttribute(kAttrImageIndex).GetValue();
    if (stored.empty()) {
        // The image list copies the bitmap, so the picture keeps its own handle.
        const int index = ::ImageList_Add(GetImageList(), bitmap, nullptr);
        if (index < 0) return false;
        BOOL written = FALSE;
        WriteUnlocked([&] {
            written = SetStyleRange(CGXRange(row, col),
                                    CGXStyle()
                                        .SetControl(kImageControlId)
                                        .SetHorizontalAlignment(DT_CENTER)
                                        .SetVerticalAlignment(DT_VCENTER)
                                        .SetUserAttribute(kAttrImageIndex, index),
                                    gxCopy);
        });
        return written != FALSE;
    }
    const int index = std::atoi(stored.c_str());
    if (index < 0 || !::ImageList_Replace(GetImageList(), index, bitmap, nullptr)) return false;
    // The style still names the same index, so the changed image has to be repainted explicitly.
    InvalidateCell(row, col);
    return true;
}

bool CZQMultiListWnd::ApiCell(long row, long col, CGXRange& cell) const {
    // Clients count rows and columns from 0, so (0, 0) is grid cell (1, 1). Negative numbers are
    // turned away before the casts, which would make them large unsigned ones.
    if (row < 0 || col < 0 || !IsInList(ROWCOL(row) + 1, ROWCOL(col) + 1)) return false;
    cell = CGXRange(ROWCOL(row) + 1, ROWCOL(col) + 1);
    return true;
}

void CZQMultiListWnd::SetCellDisabled(long row, long col) {
    CGXRange cell;
    if (!ApiCell(row, col, cell)) return;
    WriteUnlocked([&] { SetStyleRange(cell, CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE)); });
}

void CZQMultiListWnd::SetCellReadOnly(long row, long col) {
    CGXRange cell;
    // No unlocking is needed: a cell that would refuse this write is read-only already.
    if (ApiCell(row, col, cell)) SetStyleRange(cell, CGXStyle().SetReadOnly(TRUE));
}

void CZQMultiListWnd::SetCellReadWrite(long row, long col) {
    CGXRange cell;
    if (!ApiCell(row, col, cell)) return;
    // Unlocked, because the read-only cell would otherwise refuse the very change that releases
    // it. A disabled cell stays disabled, as its enabled setting is not touched.
    WriteUnlocked([&] { SetStyleRange(cell, CGXStyle().SetReadOnly(FALSE)); });
}

bool CZQMultiListWnd::IsCellValidNumber(ROWCOL row, ROWCOL col) { return m_cellUtilities.IsCellValidNumber(row, col); }

// ---------------------------------------------------------------- colours and column state

bool CZQMultiListWnd::SetColumnStyle(ROWCOL col, const CGXStyle& style, GXModifyType mt) {
    BOOL written = FALSE;
    // A range of whole columns changes the column's style, which rows added later take over.
    WriteUnlocked([&] { written = SetStyleRange(CGXRange().SetCols(col, col), style, mt); });
    return written != FALSE;
}

void CZQMultiListWnd::EnableColumn(ROWCOL col, bool enable) {
    if (col < 1 || col > m_nColumnCount) return;
    auto drop = [](std::vector<ROWCOL>& list, ROWCOL c) { std::erase(list, c); };
    // Taking the column out of both lists first keeps it in one of them at a time, and once,
    // however often it is switched.
    drop(m_disabledColumns, col);
    drop(m_colouredColumns, col);
    if (enable) {
        SetColumnStyle(col, CGXStyle().SetInterior(kWhite).SetEnabled(TRUE).SetReadOnly(FALSE));
        // Marks the column's white as temporary: the next ApplyColours takes it away so that the
        // base colour shows.
        m_colouredColumns.push_back(col);
    } else {
        SetColumnStyle(col, CGXStyle().SetInterior(kDisabledColumnColour).SetEnabled(FALSE).SetReadOnly(TRUE));
        m_disabledColumns.push_back(col);
    }
    // A cell's own colour would cover the new colour of the column.
    for (auto it = m_ownInteriors.begin(); it != m_ownInteriors.end();)
        it = it->first.second == col ? ClearOwnInterior(it) : std::next(it);
    Redraw();
}

void CZQMultiListWnd::EnableAllCells(bool enable) {
    // Changes the standard style alone, so columns and cells with settings of their own, such as
    // those made by EnableColumn, keep them.
    ChangeStandardStyle(CGXStyle().SetReadOnly(enable ? FALSE : TRUE).SetEnabled(enable ? TRUE : FALSE));
}

void CZQMultiListWnd::SetRowsColor(COLORREF colour) { ApplyColours(colour, std::nullopt, colour); }

// Gives the rows the base colour through the standard style and removes colours set on top, except
// in the cell named by keep. Returns whether that cell ends up with its colour, and so false when
// no cell is named. Disabled columns are not in m_colouredColumns and are passed over.
bool CZQMultiListWnd::ApplyColours(COLORREF base, std::optional<Cell> keep, COLORREF keepColour) {
    if (!m_nColumnCount || !GetRowCount()) return false;
    bool changed = false;
    m_baseRowColour = base;
    GetProperties()->SetColor(GX_COLOR_BACKGROUND, base);
    const CGXStyle& standard = GetStandardStyle();
    // Runs at each cursor move through HighlightObjectCell, so the standard style is rewritten
    // just when its colour really differs.
    if (!standard.GetIncludeInterior() || standard.GetInterior().GetColor() != base) {
        ChangeStandardStyle(CGXStyle().SetInterior(base), gxOverride, GX_NOUPDATE);
        changed = true;
    }
    // Enabled columns take the base colour again; disabled ones keep their grey.
    for (ROWCOL col : std::exchange(m_colouredColumns, {})) {
        // gxExclude takes the interior out of the column's style so that the standard style shows
        // through. The list was emptied by the exchange, so this happens once per enabling.
        SetColumnStyle(col, CGXStyle().SetInterior(base), gxExclude);
        changed = true;
    }
    bool kept = false;
    for (auto it = m_ownInteriors.begin(); it != m_ownInteriors.end();) {
        // A cell that already has the wanted colour is left alone, which spares clearing and
        // setting it again.
        if (keep && it->first == *keep && it->second == keepColour) {
            kept = true;
            ++it;
        } else {
            it = ClearOwnInterior(it);
            changed = true;
        }
    }
    if (keep && !kept) kept = SetOwnInterior(keep->first, keep->second, keepColour);
    if (changed) Redraw();
    return kept;
}

void CZQMultiListWnd::RestoreRowColor(ROWCOL row) {
    for (auto it = m_ownInteriors.begin(); it != m_ownInteriors.end();)
        it = it->first.first == row ? ClearOwnInterior(it) : std::next(it);
}

bool CZQMultiListWnd::SetOwnInterior(ROWCOL row, ROWCOL col, COLORREF colour) {
    BOOL written = FALSE;
    WriteUnlocked([&] { written = SetStyleRange(CGXRange(row, col), CGXStyle().SetInterior(colour)); });
    // Recorded after a successful write, so the map does not list a colour the cell refused.
    if (written) m_ownInteriors[{row, col}] = colour;
    return written != FALSE;
}

// Returns the entry after the erased one, because erasing makes the passed iterator unusable;
// loops must continue from the result.
CZQMultiListWnd::OwnInteriors::iterator CZQMultiListWnd::ClearOwnInterior(OwnInteriors::iterator it) {
    const CGXRange cell(it->first.first, it->first.second);
    WriteUnlocked([&] { SetStyleRange(cell, CGXStyle().SetInterior(kWhite), gxExclude); });
    return m_ownInteriors.erase(it);
}

// True when there is nothing to highlight: no object column, or a disabled list. Without a pick
// colour, or for a row outside the grid, the rows still turn white but the answer is false.
bool CZQMultiListWnd::HighlightObjectCell(ROWCOL row) {
    if (!m_bHasObjectColumn || m_pOwner->IsDisabled()) return true;
    COLORREF pick = 0;
    const bool picked = m_pOwner->GetPickFieldColor(pick) && row >= 1 && row <= GetRowCount();
    // The rows white, the object cell in the pick colour: a cell already so stays as it is.
    const bool kept =
        ApplyColours(kWhite, picked ? std::optional<Cell>(Cell{row, m_nObjectColumn}) : std::nullopt, pick);
    return picked && kept;
}

// Sets one cell's colour and leaves the others. The next HighlightObjectCell removes it, unless
// the pick colour is the same.
void CZQMultiListWnd::MarkObjectCellInvalid(ROWCOL row) {
    if (!m_bHasObjectColumn || row < 1 || row > GetRowCount()) return;
    SetOwnInterior(row, m_nObjectColumn, kInvalidCellColour);
    InvalidateCell(row, m_nObjectColumn);
}

void CZQMultiListWnd::EnableMultiSelection(long enable) {
    m_bMultiSelection = enable != 0;
    GetParam()->EnableSelection(m_bMultiSelection ? GX_SELMULTIPLE : GX_SELNONE);
}

void CZQMultiListWnd::EnableCellTips() {
    // This class group includes the tooltip control, which must be registered before CreateTooltip
    // makes one.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The proxy is created once; further calls just switch the tips on again.
    if (!GetTooltipProxy()) {
        auto proxy = std::make_unique<CZQGXToolTipCtrlProxy>(this, m_pOwner->GetControlWindow(),
                                                             UINT(::GetDlgCtrlID(GridWnd())));
        // Kept because release() empties the smart pointer, while CreateTooltip is called after
        // the grid has taken the proxy.
        CZQGXToolTipCtrlProxy* tips = proxy.get();
        SetTooltipProxy(proxy.release());
        tips->CreateTooltip();
    }
    GetParam()->EnableCellTips(TRUE);
}

// ---------------------------------------------------------------- validation and row state

bool CZQMultiListWnd::IsRowValid(ROWCOL row) const {
    CGXStyle style;
    return row != 0 && GetStyleRowCol(row, m_nObjectColumn, style, gxCopy) &&
           style.GetUserAttribute(kAttrRowValid).GetValue() == kValid;
}

void CZQMultiListWnd::SetRowValid(ROWCOL row, bool valid) {
    if (row == 0 || row > GetRowCount()) return;
    WriteUnlocked([&] {
        SetStyleRange(CGXRange(row, m_nObjectColumn),
                      CGXStyle().SetUserAttribute(kAttrRowValid, valid ? kValid : kInvalid));
    });
}

// Writes the object alone and leaves the name and validity mark of the cell. OnValidateCell passes
// null to take an object off its row.
void CZQMultiListWnd::SetRowObjectAttribute(ROWCOL row, IMORBComparable* object) {
    if (row == 0 || row > GetRowCount()) return;
    WriteUnlocked([&] {
        SetStyleRange(CGXRange(row, m_nObjectColumn),
                      CGXStyle().SetUserAttribute(CUiZQComparableItem::kAttributeId, CUiZQComparableItem(object)));
    });
}

// Asks the validator about the name first, then builds the object for it to see whether that is
// listed already. Without a validator any name passes.
bool CZQMultiListWnd::ValidateName(const std::string& name, std::string& error) {
    error.clear();
    const auto validator = m_pOwner->GetValidator();
    if (!validator) return true;
    const fw::Bstr text = fw::Bstr::FromNarrow(name);
    long valid = 1;
    fw::Bstr why;
    // A failing call leaves the name valid.
    if (SUCCEEDED(validator->ValidateName(text.get(), &valid, why.receive())) && !valid) {
        error = why.ToNarrow();
        return false;
    }
    fw::ComPtr<IMORBComparable> object;
    // If no object can be made from the name there is nothing to look up, and the name passes.
    if (SUCCEEDED(validator->CreateValidObject(text.get(), object.put())) && object && !m_nAllowMultipleObjects &&
        IsObjectInList(object.get())) {
        error = zq::MessageWithName(IDS_ALREADY_IN_LIST, name);
        return false;
    }
    return true;
}

bool CZQMultiListWnd::ValidateName(BSTR name, BSTR* error) {
    std::string why;
    const bool valid = ValidateName(fw::NarrowFromBstr(name), why);
    // A refusal whose text cannot be handed out is still a refusal.
    return error ? SUCCEEDED(fw::NarrowToBstrOut(why, error)) && valid : valid;
}

bool CZQMultiListWnd::ValidateObject(IMORBComparable* object, std::string& error) {
    error.clear();
    const auto validator = m_pOwner->GetValidator();
    if (!validator) return true;
    long valid = 1;
    fw::Bstr why;
    if (SUCCEEDED(validator->ValidateObject(object, &valid, why.receive())) && !valid) {
        error = why.ToNarrow();
        return false;
    }
    if (!m_nAllowMultipleObjects && IsObjectInList(object)) {
        fw::Bstr name;
        // The name is needed for the message alone; if it cannot be made, the message goes out
        // with an empty one.
        const std::string text = SUCCEEDED(validator->CreateValidName(object, name.receive())) ? name.ToNarrow() : "";
        error = zq::MessageWithName(IDS_ALREADY_IN_LIST, text);
        return false;
    }
    return true;
}

bool CZQMultiListWnd::ValidateRowObject(ROWCOL row, std::string& error) {
    error.clear();
    const auto validator = m_pOwner->GetValidator();
    if (!validator) return true;
    const auto object = GetRowObject(row);
    // Starts at 0, unlike in ValidateName and ValidateObject: here a failing call makes the row
    // invalid.
    long valid = 0;
    fw::Bstr why;
    if (SUCCEEDED(validator->ValidateObject(object.get(), &valid, why.receive())) && valid) return true;
    error = why.ToNarrow();
    return false;
}

bool CZQMultiListWnd::ValidateAllRows(std::string& error) {
    error.clear();
    // Without a validator every row is valid.
    if (!m_pOwner->GetValidator()) return true;
    // Stops before the last row, the empty line. The first invalid row ends the search and
    // supplies the error text.
    for (ROWCOL row = 1; row < GetRowCount(); ++row)
        if (!ValidateRowObject(row, error)) return false;
    return true;
}

void CZQMultiListWnd::ValidateRowAndShowError(ROWCOL row) {
    // The empty line holds no object yet, so it is passed over and the error display stays as it
    // is.
    if (row == 0 || row >= GetRowCount()) return;
    std::string error;
    if (ValidateRowObject(row, error)) {
        HighlightObjectCell(row);
        m_pOwner->ShowErrorText(false);
    } else {
        m_pOwner->SetErrorText(error);
        m_pOwner->ShowErrorText(true);
    }
}

void CZQMultiListWnd::ValidateListAndShowError() {
    std::string error;
    const bool valid = ValidateAllRows(error);
    if (!valid) m_pOwner->SetErrorText(error);
    m_pOwner->ShowErrorText(!valid);
}

// Succeeds for an existing object of the appearance type whose part can be found. partId may be
// used after a true result and not otherwise.
bool CZQMultiListWnd::AppearanceToPart(const ApiId& id, ApiId& partId) const {
    bool loaded = false;
    ApiObjType type;
    ApiPmExtendedId partPmId;
    return apiGlobalDoesObjectExist(id, loaded) && apiObjGetType(id, type) &&
           type.isOfType(ApiObjType::Type(kPartAppearanceType)) &&
           apiTbmPartPhysicalAppearanceGetPartId(id, partPmId) && apiPmGlobalConvertPmIdToApiId(partPmId, partId);
}

// Gives the id under which an object is listed. Unless m_bConsiderSeparate is set, an appearance
// counts as its part, so two appearances of one part are duplicates. Other objects keep their own
// id.
bool CZQMultiListWnd::ListedId(IMORBComparable* object, ApiId& id) const {
    if (!object || !zq::ComparableToApiId(object, id)) return false;
    ApiId part;
    if (!m_bConsiderSeparate && AppearanceToPart(id, part)) id = part;
    return true;
}

void CZQMultiListWnd::AddObjectId(IMORBComparable* object) {
    ApiId id;
    if (!m_nAllowMultipleObjects && ListedId(object, id)) m_objectIds.insert(id);
}

// Goes through ListedId as AddObjectId does, so that an appearance erases the part id it was
// entered under.
void CZQMultiListWnd::RemoveObjectId(IMORBComparable* object) {
    ApiId id;
    if (!m_nAllowMultipleObjects && ListedId(object, id)) m_objectIds.erase(id);
}

bool CZQMultiListWnd::IsObjectInList(IMORBComparable* object) {
    ApiId id;
    // A list without an object column treats nothing as a duplicate.
    return m_bHasObjectColumn && ListedId(object, id) && m_objectIds.count(id) != 0;
}

// ---------------------------------------------------------------- selection

void CZQMultiListWnd::ClearSelection() {
    // The deselection runs from the header row: it is not reported as a selection.
    m_bSelectionEventsSuppressed = true;
    SelectRange(CGXRange(0, 0, GetRowCount(), m_nColumnCount), FALSE, TRUE);
    m_bSelectionEventsSuppressed = false;
}

bool CZQMultiListWnd::SelectObjectRow(IMORBComparable* object) {
    // With several objects allowed there is no id set: the rows are the only record.
    if (!m_nAllowMultipleObjects && !IsObjectInList(object)) return false;
    ApiId id;
    if (!object || !zq::ComparableToApiId(object, id)) return false;
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    // The column matters to the selection event alone, since whole rows are selected.
    if (!GetCurrentCell(row, col)) col = m_nObjectColumn;
    bool selected = false;
    for (ROWCOL r = 1; r < GetRowCount(); ++r) {
        if (!IsEqualId(GetRowObject(r).get(), id)) continue;
        // In single selection each match replaces the one before, so the last matching row stays
        // selected.
        SelectRow(r, col, true);
        selected = true;
    }
    // With duplicates refused, being in the id set is enough. Another appearance of a listed part
    // gives true although no row has its own id.
    return m_nAllowMultipleObjects ? selected : true;
}

void CZQMultiListWnd::SelectRow(ROWCOL row, ROWCOL col, bool add) {
    if (row == 0 || row > GetRowCount()) return;
    // Without multiple selection add has no effect, and the new row replaces the selection.
    const bool additive = m_bMultiSelection && (add || ::GetKeyState(VK_SHIFT) < 0);
    if (additive) {
        // A row selected as a whole already is not added again: the list stays as long as
        // the selection, however often a row is clicked.
        const CGXRangeList* list = GetParam()->GetRangeList();
        const CGXRange whole(row, 1, row, m_nColumnCount);
        if (std::find(list->Ranges().begin(), list->Ranges().end(), whole) == list->Ranges().end())
            SetSelection(list->GetCount(), row, 1, row, m_nColumnCount);
    } else {
        // Clearing everything and selecting one row are two changes to the grid. They are kept
        // from OnChangedSelection, and the owner hears of the result once, below.
        m_bSelectionEventsSuppressed = true;
        SelectRange(CGXRange(0, 0, GetRowCount(), m_nColumnCount), FALSE);
        SelectRange(CGXRange(row, 1, row, m_nColumnCount), TRUE);
        m_bSelectionEventsSuppressed = false;
    }
    m_pOwner->OnSelectionChanged(row, col, row, col);
}

// Direction 1 moves up, 2 moves down, and any other value selects the same row again. The start is
// the first selected row, or the last row when none is selected; at either end the row stays where
// it is.
void CZQMultiListWnd::MoveRowSelection(int direction, bool add) {
    CRowColArray starts, ends;
    ROWCOL row = GetSelectedRows(starts, ends, FALSE, FALSE) ? starts.front() : GetRowCount();
    if (direction == 1 && row > 1) --row;
    else if (direction == 2 && row < GetRowCount()) ++row;
    SelectRow(row, m_nObjectColumn, add);
}

std::vector<ROWCOL> CZQMultiListWnd::GetSelectedRowList() const {
    CRowColArray starts, ends;
    std::vector<ROWCOL> rows;
    const ROWCOL spans = GetSelectedRows(starts, ends, FALSE, TRUE);
    // The grid reports spans with both ends included: starts 2 and 6 with ends 3 and 6 give rows
    // 2, 3 and 6.
    for (ROWCOL i = 0; i < spans; ++i)
        for (ROWCOL row = starts[i]; row <= ends[i]; ++row) rows.push_back(row);
    return rows;
}

void CZQMultiListWnd::OnChangedSelection(const CGXRange* range, BOOL dragging, BOOL) {
    // Ranges passing by during a drag are not reported; the range left at its end is.
    if (!range || dragging || m_bSelectionEventsSuppressed || !range->IsValid()) return;
    // The owner expects inclusive bounds: a top of 2 and a height of 3 end at row 2 + 3 - 1 = 4.
    m_pOwner->OnSelectionChanged(range->top, range->left, range->top + range->GetHeight() - 1,
                                 range->left + range->GetWidth() - 1);
}

// ---------------------------------------------------------------- editing

bool CZQMultiListWnd::IsCurrentTextChanged() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    std::string text;
    // False without a current cell and for check box and bitmap cells, which have no text to read.
    return GetCurrentCell(row, col) && GetTextValue(row, col, text) && text != m_strLastCommitted;
}

void CZQMultiListWnd::OnModifyCell(ROWCOL row, ROWCOL col) { m_pOwner->OnObjectCellModified(row, col); }

BOOL CZQMultiListWnd::OnValidateCell(ROWCOL row, ROWCOL col) {
    // Cells outside the object column hold no name, so leaving them is not held up here.
    if (!m_bHasObjectColumn || col != m_nObjectColumn) return TRUE;
    std::string text;
    GetTextValue(row, m_nObjectColumn, text);
    if (text.empty()) {
        HighlightObjectCell(row);
        return FALSE;
    }
    const bool changed = IsCurrentTextChanged();
    std::string error;
    // Changed text alone can be refused. The unchanged name of a listed object leads back to that
    // object's own id, and ValidateName would report it as a duplicate of itself.
    if (!ValidateName(text, error) && changed) {
        MarkObjectCellInvalid(row);
        // The row gives up its former object, which no longer fits the text in the cell.
        SetRowObjectAttribute(row, nullptr);
        return FALSE;
    }
    HighlightObjectCell(row);
    return TRUE;
}

BOOL CZQMultiListWnd::OnEndEditing(ROWCOL row, ROWCOL col) {
    const bool checkBox = IsColumnOfType(col, {CHECKBOX_COLUMN});
    // The kit's toggle of a check box: reported when Space is released.
    if (checkBox) m_bCheckBoxEdited = true;
    if (m_bAppending && row >= m_nAppendFirst && row <= m_nAppendLast) return CZQGridBase::OnEndEditing(row, col);
    // Unchanged text in a valid row needs no new object and no event. An invalid row goes on, so
    // it is tried again.
    if (!IsCurrentTextChanged() && IsRowValid(row)) return CZQGridBase::OnEndEditing(row, col);
    std::string text;
    if (!GetTextValue(row, col, text)) text.clear();
    // Stored before any sink is called, so IsCurrentTextChanged no longer sees this text as
    // pending.
    m_strLastCommitted = text;
    if (col == m_nObjectColumn) {
        // Rows of a list without an object column need no object to be valid.
        bool valid = !m_bHasObjectColumn;
        std::string error;
        fw::ComPtr<IMORBComparable> object;
        if (m_bHasObjectColumn) {
            if (const auto validator = m_pOwner->GetValidator();
                validator && ValidateName(text, error) &&
                SUCCEEDED(validator->CreateValidObject(fw::Bstr::FromNarrow(text).get(), object.put())) && object) {
                // A name finished on the empty line turns it into an object's row. The new line
                // goes in below, so row keeps its meaning and ValidateRowAndShowError accepts it.
                if (row >= GetRowCount()) {
                    AddNewRow();
                    MoveToNewRow();
                }
                SetRowObjectAttribute(row, object.get());
                valid = true;
                AddObjectId(object.get());
                m_pOwner->OnObjectInserted(row, object.get());
            }
        }
        SetRowValid(row, valid);
    }
    // A check box is reported when Space is released or by ToggleCheckBox; reporting it here too
    // would send the event twice.
    if (!checkBox) m_pOwner->OnDataChanged(row, col);
    ValidateRowAndShowError(row);
    CZQGridBase::OnEndEditing(row, col);
    return TRUE;
}

void CZQMultiListWnd::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
    // The text found on arrival is what later typing is compared with. A cell without text leaves
    // the earlier one in place.
    if (std::string text; GetTextValue(row, col, text)) m_strLastCommitted = text;
    HighlightObjectCell(row);
}

void CZQMultiListWnd::ToggleCheckBox(ROWCOL row, ROWCOL col) {
    long value = 0;
    // One DataChanged per toggle; a cell that refuses the toggle reports none.
    if (GetCheckBoxValue(row, col, &value) && SetCheckBoxValue(row, col, value == 0 ? 1 : 0))
        m_pOwner->OnDataChanged(row, col);
}

// ---------------------------------------------------------------- mouse

BOOL CZQMultiListWnd::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT, POINT) {
    tColumnType type = TEXT_COLUMN;
    const bool typed = GetColumnType(col, &type);
    if (typed && type == CHECKBOX_COLUMN) ToggleCheckBox(row, col);
    SelectRow(row, col, true);
    if (typed && type == COORDINATE_COLUMN) m_pOwner->OnDataChanged(row, col);
    return TRUE;
}

BOOL CZQMultiListWnd::DoLButtonDown(UINT flags, POINT pt) {
    // With multiple selection the kit is told that Ctrl is held, so a plain click leaves the rows
    // selected before.
    return CZQGridBase::DoLButtonDown(m_bMultiSelection ? flags | MK_CONTROL : flags, pt);
}

BOOL CZQMultiListWnd::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT, POINT) {
    m_pOwner->OnDoubleClick(row, col);
    return TRUE;
}

bool CZQMultiListWnd::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The kit goes first: it moves the current cell, from which SelectClickedRow then takes the
    // row.
    const bool handled = CZQControlGridWnd<CZQGridBase>::ProcessWindowMessage(msg, wParam, lParam, result);
    if (msg == WM_LBUTTONDOWN) {
        fw::ModuleState state;
        // Going through short keeps the sign: a low word of 0xFFFE is -2, not 65534.
        OnLButtonDown(UINT(wParam), POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
    }
    return handled;
}

void CZQMultiListWnd::OnLButtonDown(UINT, POINT pt) {
    m_pOwner->OnGridButtonDown();
    SelectClickedRow(pt);
}

void CZQMultiListWnd::SelectClickedRow(POINT pt) {
    // A disabled list takes the row from the mouse position, since its current cell cannot be
    // relied on to follow the click.
    if (m_pOwner->IsDisabled()) {
        ROWCOL row = GX_INVALID, col = GX_INVALID;
        // Header hits are no rows: they select as a click beside the cells does.
        if (HitTest(pt, &row, &col) != GX_CELLHIT) {
            CRowColArray starts, ends;
            row = GetSelectedRows(starts, ends, FALSE, FALSE) ? starts.front() : GetRowCount();
        }
        SelectRow(row, m_nObjectColumn, true);
        return;
    }
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    if (GetCurrentCell(row, col)) SelectRow(row, col, true);
}

// ---------------------------------------------------------------- keys

BOOL CZQMultiListWnd::DeleteRowByKey(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    const bool hasCell = GetCurrentCell(row, col) != FALSE;
    long enabled = 0;
    bool deleting = false;
    // If the control's window is not enabled, or that cannot be found out, no row is deleted and
    // the key goes to the kit.
    if (SUCCEEDED(m_pOwner->GetWindowEnabled(&enabled)) && enabled) {
        if (m_pOwner->IsDisabled()) {
            CRowColArray starts, ends;
            // A disabled list is deleted from by selection, and exactly one row must be selected:
            // one span whose start and end agree. No row, two rows or two spans end the call.
            if (GetSelectedRows(starts, ends, FALSE, FALSE) != 1 || starts[0] != ends[0]) return FALSE;
            row = starts[0];
        } else if (!hasCell) {
            return FALSE;
        }
        deleting = true;
    } else if (!hasCell) {
        return FALSE;
    }
    // The empty last line is not deleted by key.
    if (deleting && row < GetRowCount()) {
        DeleteRow(row);
        // The row below has moved up to this number, so the cursor goes there and its text becomes
        // the one to compare with.
        if (row <= GetRowCount()) {
            SetCurrentCell(row, m_nObjectColumn, kMoveFlags);
            if (std::string text; GetTextValue(row, m_nObjectColumn, text)) m_strLastCommitted = text;
            HighlightObjectCell(row);
        }
        // Reported counting from 0: grid row 3 is row 2 for the client.
        m_pOwner->FireRowHasBeenDeleted(long(row) - 1);
        return TRUE;
    }
    return CZQGridBase::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
}

// Each branch decides whether the kit sees the key, and whether before or after the list's own
// work. The owner gets the key at the end in every case.
BOOL CZQMultiListWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    // Read before the kit can move the cursor; the arrow branches ask again after it.
    const bool hasCell = GetCurrentCell(row, col) != FALSE;
    auto kit = [&] { return CZQGridBase::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags); };
    const bool keyUp = nMessage == WM_KEYUP, keyDown = nMessage == WM_KEYDOWN;
    BOOL result = FALSE;
    if (nChar == kCtrlV || nChar == kCtrlX || nChar == kCtrlZ) {
        result = TRUE;
    } else if (keyUp && nChar == VK_DELETE) {
        // During editing Delete changes text and must not remove the row.
        if (IsActiveCurrentCell()) {
            if (IsCurrentTextChanged()) OnModifyCell(row, col);
        } else {
            result = DeleteRowByKey(sender, nMessage, nChar, nRepCnt, nFlags);
        }
    } else if (keyUp && nChar == VK_SPACE) {
        result = kit();
        // OnEndEditing sets the flag when the kit toggles the box. The exchange clears it, so one
        // toggle is reported once.
        if (std::exchange(m_bCheckBoxEdited, false) && hasCell && IsColumnOfType(col, {CHECKBOX_COLUMN}))
            m_pOwner->OnDataChanged(row, col);
    } else if (keyUp && nChar == VK_INSERT) {
        m_pOwner->FireInsertRow();
        // The owner's handler may have changed the rows, so the remembered row is tested before it
        // is used.
        if (hasCell && row <= GetRowCount()) {
            SelectRow(row, col, false);
            SetCurrentCell(row, col, kMoveFlags);
        }
    } else if (keyUp && (nChar == VK_UP || nChar == VK_DOWN)) {
        result = kit();
        ROWCOL now = GX_INVALID, nowCol = GX_INVALID;
        // A disabled list moves its selected row itself; otherwise the selection follows the
        // cursor the kit has just moved.
        if (m_pOwner->IsDisabled()) MoveRowSelection(nChar == VK_UP ? 1 : 2, false);
        else if (GetCurrentCell(now, nowCol)) SelectRow(now, nowCol, false);
    } else if (keyUp && nChar == VK_RIGHT) {
        ROWCOL now = GX_INVALID, nowCol = GX_INVALID;
        const bool atEnd = GetCurrentCell(now, nowCol) && now == GetRowCount() && nowCol == m_nColumnCount;
        // The flag was set at key-down if the cursor stood in the last cell by then. Reaching that
        // cell with Right therefore asks for no new row, but pressing Right once more there does.
        if (std::exchange(m_bRightFromLastCell, false) && atEnd) m_pOwner->FireNewRow();
        else result = kit();
    } else if (keyDown && nChar == VK_RETURN) {
        result = kit();
        // Return goes to the same column one row down; from the last row it goes nowhere.
        if (hasCell && row < GetRowCount()) {
            MoveAndEdit(row + 1, col);
            SelectRow(row + 1, col, false);
        }
    } else if (keyDown && nChar == VK_TAB) {
        bool inModalFrame = false;
        // Tab leaves the control instead of moving from cell to cell, and the kit does not see it.
        TabOutOfControl(GridWnd(), &inModalFrame);
        result = TRUE;
    } else if (keyDown && nChar == VK_DELETE && !IsActiveCurrentCell()) {
        // Rows go when Delete is released; the key-down opens no empty editor.
        result = TRUE;
    } else {
        if (keyDown)
            m_bRightFromLastCell = nChar == VK_RIGHT && hasCell && row == GetRowCount() && col == m_nColumnCount;
        // Cleared before the kit handles the space, so an older edit of a check box is not
        // reported when the key comes up.
        if (nMessage == WM_CHAR && nChar == ' ') m_bCheckBoxEdited = false;
        // Compared before the kit handles this key, so the text meant is that of earlier keys; a
        // character typed now is noticed with the next message.
        if (hasCell && IsCurrentTextChanged()) OnModifyCell(row, col);
        result = kit();
    }
    m_pOwner->FireProcessKeys(nMessage, nChar, nRepCnt, nFlags);
    return result;
}
