// CGXGridCore: set-up, shape, styles and values, the cell controls, the hooks.
#include "gridkit/CGXGridCore.h"
#include "gridkit/GXSelectObject.h"

#include "gridkit/CGXCheckBox.h"
#include "gridkit/CGXComboBox.h"
#include "gridkit/CGXSpinEdit.h"
#include "gridkit/CGXEditControl.h"
#include "gridkit/CGXStatic.h"
#include "gridkit/CGXToolTipCtrlProxy.h"

#include <algorithm>

namespace {
// The first style of cell -> row -> column -> standard that sets an attribute
// other than the value. Headers take no row or column style.
template <typename Has>
const CGXStyle* Cascade(const CGXData& d, ROWCOL r, ROWCOL c, Has has) {
    // A style that exists but lacks the attribute is passed over: a cell that sets just a font
    // still takes its read-only flag from its row.
    if (const CGXStyle* s = d.FindCellAttributes(r, c); s && has(*s)) return s;
    if (r > 0 && c > 0) {
        if (const CGXStyle* s = d.FindRowStyle(r); s && has(*s)) return s;
        if (const CGXStyle* s = d.FindColStyle(c); s && has(*s)) return s;
    }
    // Null means that no level sets the attribute, and the caller applies its own default.
    return has(d.StandardStyle()) ? &d.StandardStyle() : nullptr;
}
}  // namespace

CGXGridCore::CGXGridCore() = default;

CGXGridCore::~CGXGridCore() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
    // before the members are destroyed.
    if (m_memDC && m_memOldBitmap) ::SelectObject(m_memDC.get(), m_memOldBitmap);
}

void CGXGridCore::Initialize() {
    // Ids that already have a control are left alone, so a grid can register its own before this
    // call and a repeated call replaces nothing. The edit control also becomes the fallback for
    // unknown ids.
    if (!GetRegisteredControl(GX_IDS_CTRL_EDIT)) RegisterControl(GX_IDS_CTRL_EDIT, new CGXEditControl(this), TRUE);
    if (!GetRegisteredControl(GX_IDS_CTRL_STATIC)) RegisterControl(GX_IDS_CTRL_STATIC, new CGXStatic(this));
    if (!GetRegisteredControl(GX_IDS_CTRL_CHECKBOX)) RegisterControl(GX_IDS_CTRL_CHECKBOX, new CGXCheckBox(this));
    if (!GetRegisteredControl(GX_IDS_CTRL_COMBOBOX)) RegisterControl(GX_IDS_CTRL_COMBOBOX, new CGXComboBox(this));
    if (!GetRegisteredControl(GX_IDS_CTRL_SPINEDIT)) RegisterControl(GX_IDS_CTRL_SPINEDIT, new CGXSpinEdit(this));
    if (!m_bInitialized && m_hWnd) {
        // Default row height from the standard font.
        HDC dc = ::GetDC(m_hWnd);
        GXSelectObject font(dc, LookupFont(GetStandardStyle().GetFont()));
        TEXTMETRICA tm{};
        // A text height of 13 gives rows of 20; a height of 9 would give 16 and is raised to 18.
        if (::GetTextMetricsA(dc, &tm)) SetDefaultRowHeight(std::max(18, int(tm.tmHeight) + 7));
        ::ReleaseDC(m_hWnd, dc);
    }
    m_bInitialized = true;
    UpdateScrollbars();
    Redraw();
}

// ---------------------------------------------------------------- shape

bool CGXGridCore::InGrid(ROWCOL row, ROWCOL col) const {
    // Index 0, the header, counts as inside the grid, so callers that mean body cells must exclude
    // it themselves.
    return row != GX_INVALID && col != GX_INVALID && row <= GetRowCount() && col <= GetColCount();
}

BOOL CGXGridCore::SetCount(Dir dir, ROWCOL count, UINT flags) {
    if (count == GX_INVALID) return FALSE;
    const Axis axis = Along(dir);
    // Done before the model shrinks: cancelling the edit runs hooks and looks up the control, and
    // both need the cell to exist still.
    if (ROWCOL cur = CurrentAlong(dir); cur != GX_INVALID && cur > count) DropCurrentCell();
    if (axis.IsRows()) m_data.SetRowCount(count);
    else m_data.SetColCount(count);
    // After a shrink the first scrolled row or column may lie past the end. With first at 50 and a
    // new count of 20 it becomes 20.
    m_axes[Index(dir)].first = axis.Clamp(axis.First());
    // Takes everything past the new end out of the selection, so no selected range names rows or
    // columns that are gone.
    m_param.GetRangeList()->Subtract(axis.From(count + 1));
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

void CGXGridCore::DropCurrentCell() {
    CancelEditing();  // the ordinary hooks; the cell goes whatever they answer
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->SetActive(FALSE);
    // Cleared last, because the calls above find the control through these coordinates.
    m_nCurRow = m_nCurCol = GX_INVALID;
}

BOOL CGXGridCore::InsertAlong(Dir dir, ROWCOL at, ROWCOL count, UINT flags) {
    if (at == GX_INVALID) return FALSE;
    CGXControl* ctl = GetCurrentCellControl();  // looked up before the cells move
    if (!(dir == Dir::Rows ? m_data.InsertRows(at, count) : m_data.InsertCols(at, count))) return FALSE;
    // Inserting 2 rows at 3 with row 5 current makes row 7 current. FollowCell gives the control
    // its new position, so that GetCurrentCellControl sees no mismatch and does not call Init on
    // an open editor.
    if (ROWCOL& cur = CurrentAlong(dir); cur != GX_INVALID && cur >= at) {
        cur += count;
        if (ctl) ctl->FollowCell(m_nCurRow, m_nCurCol);
    }
    UpdateScrollbars();
    // Only what shows from `at` on changes: rows appended below the view invalidate nothing.
    if (flags != GX_NOUPDATE) InvalidateRange(Along(dir).From(at));
    return TRUE;
}

BOOL CGXGridCore::RemoveAlong(Dir dir, ROWCOL from, ROWCOL to, UINT flags) {
    const Axis axis = Along(dir);
    // Index 0 is refused, so the header cannot be removed. The order of the tests also rules out
    // an empty or reversed span.
    if (from == GX_INVALID || to == GX_INVALID || from == 0 || from > to || to > axis.Count()) return FALSE;
    // A reference to the member itself: DropCurrentCell changes it too, and the subtraction below
    // moves the real current cell.
    ROWCOL& cur = CurrentAlong(dir);
    CGXControl* ctl = nullptr;
    if (cur != GX_INVALID && cur >= from) {
        if (cur <= to) DropCurrentCell();    // the current cell goes with its row or column
        else ctl = GetCurrentCellControl();  // looked up before the cells move
    }
    if (axis.IsRows()) m_data.RemoveRows(from, to);
    else m_data.RemoveCols(from, to);
    // Set just when the current cell lies beyond the removed span. Removing rows 3 to 5 with row 9
    // current gives 9 - (5 - 3 + 1) = 6.
    if (ctl) {
        cur -= to - from + 1;
        ctl->FollowCell(m_nCurRow, m_nCurCol);
    }
    // The selection is dropped from the first removed index to the end, not just over the removed
    // span, since the rows or columns behind it have new numbers now.
    m_param.GetRangeList()->Subtract(axis.From(from));
    m_axes[Index(dir)].first = axis.Clamp(axis.First());
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetSizes(Dir dir, ROWCOL from, ROWCOL to, int size, UINT flags) {
    if (from == GX_INVALID || to == GX_INVALID || from > to || to > Along(dir).Count()) return FALSE;
    for (ROWCOL i = from; i <= to; ++i) {
        if (dir == Dir::Rows) m_data.SetRowHeight(i, size);
        else m_data.SetColWidth(i, size);
    }
    if (CGXControl* ctl = GetCurrentCellControl(); ctl && ctl->IsActive()) ctl->Refresh();
    UpdateScrollbars();
    Redraw(flags);
    return TRUE;
}

// ---------------------------------------------------------------- styles

CGXRange CGXGridCore::ClampRange(const CGXRange& range) const {
    // A range that starts outside the grid becomes a default CGXRange, while one that merely ends
    // outside is cut. In a grid of 10 rows, rows 8 to 20 become 8 to 10, and rows 11 to 20 are
    // rejected.
    if (!range.IsValid()) return CGXRange();
    CGXRange r = range;
    switch (range.GetKind()) {
    case CGXRange::Kind::Cells:
        if (r.top > GetRowCount() || r.left > GetColCount()) return CGXRange();
        return r.SetCells(r.top, r.left, std::min(r.bottom, GetRowCount()), std::min(r.right, GetColCount()));
    case CGXRange::Kind::Rows:
        if (r.top > GetRowCount()) return CGXRange();
        return r.SetRows(r.top, std::min(r.bottom, GetRowCount()));
    case CGXRange::Kind::Cols:
        if (r.left > GetColCount()) return CGXRange();
        return r.SetCols(r.left, std::min(r.right, GetColCount()));
    case CGXRange::Kind::Table: return r;
    }
    return CGXRange();
}

BOOL CGXGridCore::IsCellReadOnly(ROWCOL row, ROWCOL col) const {
    if (!InGrid(row, col)) return FALSE;
    // The nearest level that sets the flag decides, so a cell that is explicitly not read-only
    // stays writable in a read-only row.
    const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeReadOnly(); });
    return s && s->GetReadOnly();
}

// Shared path of the range setters: clamp, check the lock, write, then update the control and the
// view. FALSE means that nothing was written.
BOOL CGXGridCore::WriteStyle(const CGXRange& range, const CGXStyle& style, GXModifyType mt, UINT flags) {
    const CGXRange r = ClampRange(range);
    if (!r.IsValid()) return FALSE;
    // Judges one stored style alone. Row, column and table writes are tested against the style
    // they would change, not against the cells inside; a cell range uses the full cascade through
    // IsCellReadOnly.
    auto readOnly = [](const CGXStyle* s) { return s && s->GetIncludeReadOnly() && s->GetReadOnly(); };
    if (m_param.IsLockReadOnly()) {
        // Checked before anything changes: a refused write changes nothing.
        switch (r.GetKind()) {
        case CGXRange::Kind::Cells:
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                for (ROWCOL col = r.left; col <= r.right; ++col)
                    if (IsCellReadOnly(row, col)) return FALSE;
            break;
        case CGXRange::Kind::Rows:
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                if (readOnly(m_data.FindRowStyle(row))) return FALSE;
            break;
        case CGXRange::Kind::Cols:
            for (ROWCOL col = r.left; col <= r.right; ++col)
                if (readOnly(m_data.FindColStyle(col))) return FALSE;
            break;
        case CGXRange::Kind::Table:
            if (readOnly(&m_data.StandardStyle())) return FALSE;
            break;
        }
    }
    switch (r.GetKind()) {
    case CGXRange::Kind::Cells:
        for (ROWCOL row = r.top; row <= r.bottom; ++row)
            for (ROWCOL col = r.left; col <= r.right; ++col) m_data.ChangeCellStyle(row, col, style, mt);
        break;
    // Changes one style per row and no cell styles, so an attribute set on a cell still wins over
    // the new row style. Columns and the table work alike.
    case CGXRange::Kind::Rows:
        for (ROWCOL row = r.top; row <= r.bottom; ++row) m_data.RowStyle(row).ChangeStyle(style, mt);
        break;
    case CGXRange::Kind::Cols:
        for (ROWCOL col = r.left; col <= r.right; ++col) m_data.ColStyle(col).ChangeStyle(style, mt);
        break;
    case CGXRange::Kind::Table: m_data.StandardStyle().ChangeStyle(style, mt); break;
    }
    // Only a write that can change the value replaces what an open editor holds: one that
    // carries a value, or a copy (which drops it). Removing other attributes leaves it.
    AfterCellWrite(r, style.GetIncludeValue() || mt == gxCopy, flags);
    return TRUE;
}

void CGXGridCore::AfterCellWrite(const CGXRange& range, bool valueChanged, UINT flags) {
    // The control holds its own copy of the current cell's state, so it must be told when the
    // write covers that cell.
    if (IsCurrentCell() && range.IsCellInRange(m_nCurRow, m_nCurCol)) {
        if (CGXControl* ctl = GetCurrentCellControl()) {
            // A programmatic value replaces what the editor holds; other
            // attributes leave the typed text alone.
            if (!ctl->IsActive() || valueChanged) ctl->Reset();
            ctl->Refresh();
        }
    }
    // GX_NOUPDATE suppresses the invalidation but not the control's update above.
    if (flags == GX_NOUPDATE) return;
    if (range.IsTable()) Redraw(flags);
    else InvalidateRange(range);
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mt, UINT flags) {
    return WriteStyle(range, style, mt, flags);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, const char* text, GXModifyType mt, UINT flags) {
    CGXStyle style;
    style.SetValue(text);
    // gxCopy would replace the whole cell style by one that holds just a value, losing font,
    // colours and the rest, so it is turned into an override.
    return WriteStyle(range, style, mt == gxCopy ? gxOverride : mt, flags);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, double number, GXModifyType mt, UINT flags) {
    CGXStyle style;
    style.SetValue(number);
    // Same substitution as for text: a plain value write must keep the other attributes.
    return WriteStyle(range, style, mt == gxCopy ? gxOverride : mt, flags);
}

BOOL CGXGridCore::ChangeStandardStyle(const CGXStyle& style, GXModifyType mt, UINT flags) {
    // Writes directly, without the read-only lock check of WriteStyle. The control is refreshed
    // but not reset.
    m_data.StandardStyle().ChangeStyle(style, mt);
    if (CGXControl* ctl = GetCurrentCellControl()) ctl->Refresh();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mt, int) const {
    if (!InGrid(row, col)) return FALSE;
    m_data.GetCellStyle(row, col, style, mt);
    return TRUE;
}

// Layers styles from the least to the most specific, each overriding the last. This order must
// match Cascade, which reads single attributes from the other end; otherwise a composed style and
// the direct lookups would disagree.
void CGXGridCore::ComposeInto(ROWCOL row, ROWCOL col, CGXStyle& style, bool applyStandard) const {
    if (applyStandard) style = m_data.StandardStyle();
    else style.Free();
    if (!InGrid(row, col)) return;
    if (row == 0 || col == 0) {
        CGXStyle header;
        header.SetControl(GX_IDS_CTRL_STATIC)
            .SetInterior(m_param.GetProperties()->GetColor(GX_COLOR_HEADER))
            .SetTextColor(m_param.GetProperties()->GetColor(GX_COLOR_HEADERTEXT))
            .SetHorizontalAlignment(DT_CENTER)
            .SetVerticalAlignment(DT_VCENTER)
            .SetWrapText(FALSE);
        style.ChangeStyle(header, gxOverride);
    } else {
        // Column before row, so the row wins where both set the same attribute.
        if (const CGXStyle* s = m_data.FindColStyle(col)) style.ChangeStyle(*s, gxOverride);
        if (const CGXStyle* s = m_data.FindRowStyle(row)) style.ChangeStyle(*s, gxOverride);
    }
    // The cell's own style comes last and can therefore change header cells too.
    m_data.GetCellStyle(row, col, style, gxOverride);
    // Must follow every merge, as any of them could bring a value in.
    if (m_bNoValueNeeded) style.SetIncludeValue(false);
}

void CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style, BOOL applyStandard) const {
    if (style) ComposeInto(row, col, *style, applyStandard != FALSE);
}

const CGXStyle& CGXGridCore::LookupStyleRowCol(ROWCOL row, ROWCOL col) {
    ComposeInto(row, col, m_lookupStyle, true);
    return m_lookupStyle;
}

std::string CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const {
    if (!InGrid(row, col)) return {};
    // A cell with stored text is answered straight away. Otherwise the cascade finds the nearest
    // style that includes a value, and GetValue supplies its text.
    if (const CGXStyle::Value* v = m_data.FindCellValue(row, col); v && v->text) return *v->text;
    const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeValue(); });
    return s ? s->GetValue() : std::string();
}

bool CGXGridCore::CanUserEdit(ROWCOL row, ROWCOL col) const {
    if (!InGrid(row, col) || row == 0 || col == 0 || m_bReadOnly || IsCellReadOnly(row, col)) return false;
    const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeEnabled(); });
    // Cells count as enabled unless some level of the cascade says otherwise.
    return !s || s->GetEnabled();
}

BOOL CGXGridCore::StoreUserValue(ROWCOL row, ROWCOL col, const std::string& text) {
    // Users never change a read-only cell, lock or no lock.
    if (!InGrid(row, col) || IsCellReadOnly(row, col)) return FALSE;
    // Stores without WriteStyle, so AfterCellWrite does not reset the control whose text may be
    // the one being stored.
    m_data.ChangeCellStyle(row, col, CGXStyle().SetValue(text), gxOverride);
    InvalidateCell(row, col);
    return TRUE;
}

// ---------------------------------------------------------------- controls

void CGXGridCore::RegisterControl(WORD id, CGXControl* control, BOOL defaultControl, BOOL own) {
    if (!control) return;
    CGXControl* current = GetCurrentCellControl();
    // If the control being replaced serves the current cell, it is deactivated while it still
    // exists.
    if (current && m_controls.count(id) && m_controls[id] == current) {
        current->SetActive(FALSE);
    }
    // Must come before the ownership change below, which may destroy the old control and leave the
    // default pointer dangling.
    if (m_pDefaultControl == m_controls[id]) m_pDefaultControl = nullptr;
    m_controls[id] = control;
    // Both branches destroy a control the grid owned under this id. With `own` unset the caller
    // keeps the new one alive as long as it is registered.
    if (own) m_ownedControls[id].reset(control);
    else m_ownedControls.erase(id);
    if (defaultControl) m_pDefaultControl = control;
}

CGXControl* CGXGridCore::GetRegisteredControl(WORD id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

CGXControl* CGXGridCore::GetControl(ROWCOL row, ROWCOL col) {
    if (!InGrid(row, col)) return nullptr;
    WORD id = GX_IDS_CTRL_EDIT;
    if (row == 0 || col == 0) id = GX_IDS_CTRL_STATIC;
    // A control id set in the cascade replaces the choice made above. If nothing is registered
    // under the id, m_pDefaultControl serves the cell; it is null until a default is registered.
    if (const CGXStyle* s = Cascade(m_data, row, col, [](const CGXStyle& x) { return x.GetIncludeControl(); }))
        id = s->GetControl();
    if (CGXControl* ctl = GetRegisteredControl(id)) return ctl;
    return m_pDefaultControl;
}

CGXControl* CGXGridCore::GetCurrentCellControl() {
    if (!IsCurrentCell()) return nullptr;
    CGXControl* ctl = GetControl(m_nCurRow, m_nCurCol);
    // One control object serves many cells, so it is bound to the current cell on demand. When the
    // current cell moves from row 2 to row 3 under the same control, the next call here runs Init
    // for row 3. The lookup can thus change the control's state.
    if (ctl && (ctl->GetRow() != m_nCurRow || ctl->GetCol() != m_nCurCol)) ctl->Init(m_nCurRow, m_nCurCol);
    return ctl;
}

// ---------------------------------------------------------------- tool tips

void CGXGridCore::SetTooltipProxy(CGXToolTipCtrlProxy* proxy) { m_pTooltipProxy.reset(proxy); }

// ---------------------------------------------------------------- hooks

void CGXGridCore::OnModifyCell(ROWCOL, ROWCOL) {}
// The hook defaults answer TRUE, which lets the step go on; an override returns FALSE here to keep
// the editor open.
BOOL CGXGridCore::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnLeftCell(ROWCOL, ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnCancelEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnChangedSelection(const CGXRange*, BOOL, BOOL) {}
// FALSE reports that nothing was undone; the base keeps no undo record.
BOOL CGXGridCore::Undo() { return FALSE; }

// Invalidates the current cell alone on a focus change; both coordinates are GX_INVALID when no
// cell is current.
void CGXGridCore::OnGridSetFocus(HWND) { InvalidateCell(m_nCurRow, m_nCurCol); }
void CGXGridCore::OnGridKillFocus(HWND) { InvalidateCell(m_nCurRow, m_nCurCol); }
