// CGXGridCore: the current cell and its editing life cycle, keys, mouse, focus, clipboard.
#include "gridkit/CGXGridCore.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// GetKeyState sets the high bit while a key is down, which makes its SHORT result negative; the
// low toggle bit does not affect the test.
bool KeyDown(int vk) { return ::GetKeyState(vk) < 0; }
}  // namespace

// Counts the nesting of the end-of-edit and leave hooks: a move started from
// inside them must not run them again for the same cell.
struct CGXGridCore::LeaveGuard {
    explicit LeaveGuard(int& n) : m_n(n) { ++m_n; }
    ~LeaveGuard() { --m_n; }
    // A reference to the grid's own counter, so the destructor takes the count back on whichever
    // return ends the scope.
    int& m_n;
};

// ---------------------------------------------------------------- current cell

BOOL CGXGridCore::GetCurrentCell(ROWCOL* row, ROWCOL* col) const {
    // Both outputs are written even when the result is FALSE, so a caller that ignores the result
    // can receive GX_INVALID. Either pointer may be null.
    if (row) *row = m_nCurRow;
    if (col) *col = m_nCurCol;
    return IsCurrentCell();
}

// GX_INVALID as an argument matches anything: IsCurrentCell(5, GX_INVALID) asks whether the
// current cell is in row 5. With no current cell the answer is FALSE whatever is passed.
BOOL CGXGridCore::IsCurrentCell(ROWCOL row, ROWCOL col) const {
    if (m_nCurRow == GX_INVALID || m_nCurCol == GX_INVALID) return FALSE;
    return (row == GX_INVALID || row == m_nCurRow) && (col == GX_INVALID || col == m_nCurCol);
}

BOOL CGXGridCore::IsActiveCurrentCell() const {
    if (!IsCurrentCell()) return FALSE;
    CGXControl* ctl = const_cast<CGXGridCore*>(this)->GetCurrentCellControl();
    return ctl && ctl->IsActive();
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags) {
    // Row 0 and column 0 are headers and can never become current.
    if (!InGrid(row, col) || row == 0 || col == 0) return FALSE;
    if (m_nInLeave > 0) {
        // Moved from inside an end-of-edit or leave hook: the hooks already ran.
        MoveTo(row, col, flags);
        return TRUE;
    }
    // Setting the cell that is already current runs no leave hooks and leaves an open edit alone;
    // just the scroll and editor flags are honoured.
    if (IsCurrentCell(row, col)) {
        if (flags & GX_SCROLLINVIEW) ScrollCellInView(row, col, flags);
        if (flags & GX_DISPLAYEDITWND) DisplayEditor();
        return TRUE;
    }
    if (IsCurrentCell() && !LeaveCurrentCell(row, col)) return FALSE;
    MoveTo(row, col, flags);
    return TRUE;
}

// FALSE means the caller must not move: either validation or a hook refused, or a hook has itself
// moved the current cell and that move wins over the requested one. The order is validate, store,
// OnEndEditing, OnLeftCell, then close the editor.
BOOL CGXGridCore::LeaveCurrentCell(ROWCOL newRow, ROWCOL newCol) {
    LeaveGuard guard(m_nInLeave);
    const ROWCOL row = m_nCurRow, col = m_nCurCol;
    // A hook that calls SetCurrentCell goes straight to MoveTo, because the guard has raised
    // m_nInLeave. Comparing the position after the hooks is how such a move is noticed.
    auto moved = [&] { return m_nCurRow != row || m_nCurCol != col; };
    CGXControl* ctl = GetCurrentCellControl();
    if (ctl && ctl->IsActive() && ctl->GetModify()) {
        if (!ctl->OnValidate() || !OnValidateCell(row, col) || moved()) return FALSE;
        ctl->Store();
        OnEndEditing(row, col);
        if (moved()) return FALSE;
    }
    if (!OnLeftCell(row, col, newRow, newCol) || moved()) return FALSE;
    // Closed last, so a refusal by OnLeftCell leaves the editor open, even though a modified text
    // has been stored by then.
    if (ctl && ctl->IsActive()) ctl->SetActive(FALSE);
    return TRUE;
}

void CGXGridCore::MoveTo(ROWCOL row, ROWCOL col, UINT flags) {
    // After LeaveCurrentCell the old editor is closed already. A move from inside a hook arrives
    // here with it still open, and it has to be closed while m_nCurRow and m_nCurCol still name
    // the old cell.
    if (CGXControl* old = GetCurrentCellControl(); old && old->IsActive()) old->SetActive(FALSE);
    const ROWCOL oldRow = m_nCurRow, oldCol = m_nCurCol;
    m_nCurRow = row;
    m_nCurCol = col;
    if (CGXControl* ctl = GetControl(row, col)) ctl->Init(row, col);
    // With no previous cell the coordinates are GX_INVALID, which yields an empty rectangle, and
    // nothing is invalidated.
    InvalidateCell(oldRow, oldCol);
    if (flags & GX_SCROLLINVIEW) ScrollCellInView(row, col, flags);
    // Comes after the scrolling, so that the rectangle is computed from the cell's final position.
    InvalidateCell(row, col);
    OnMovedCurrentCell(row, col);
    // OnMovedCurrentCell may move on to another cell; the check keeps this call from opening an
    // editor there on behalf of the old request.
    if ((flags & GX_DISPLAYEDITWND) && IsCurrentCell(row, col)) DisplayEditor();
}

void CGXGridCore::DisplayEditor() {
    // Set-up code opens editors on grids that are not in use: a grid without the focus
    // does not take it from its form.
    const HWND focus = ::GetFocus();
    // The flag holds just for the StartEditing call below. Focus on the grid's window or one of
    // its children counts as the grid being in use; a grid without a window never does.
    m_bEditorWithoutFocus = !m_hWnd || (focus != m_hWnd && !::IsChild(m_hWnd, focus));
    StartEditing();
    m_bEditorWithoutFocus = false;
}

BOOL CGXGridCore::StartEditing() {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl) return FALSE;
    // An editor that is already open counts as success, and its text and selection are not
    // touched.
    if (ctl->IsActive()) return TRUE;
    // OnStartEditing is asked last, so it does not run for a cell that the control or CanUserEdit
    // already rules out.
    if (!ctl->CanEdit() || !CanUserEdit(m_nCurRow, m_nCurCol) || !ctl->OnStartEditing()) return FALSE;
    ctl->SetActive(TRUE);
    // The range 0 to -1 selects the whole text. Controls without a window of their own skip this.
    if (HWND wnd = ctl->GetWindowHandle()) ::SendMessageA(wnd, EM_SETSEL, 0, -1);
    ctl->Refresh();
    return TRUE;
}

// Ends the edit without leaving the cell. FALSE means validation refused the text and the editor
// is still open; having nothing to end is TRUE.
BOOL CGXGridCore::EndEditing() {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->IsActive()) return TRUE;
    if (m_nInLeave > 0) return TRUE;  // the running sequence ends this edit
    // Raised here as well, so that a SetCurrentCell from OnValidateCell or OnEndEditing moves at
    // once instead of validating and storing the same edit a second time.
    LeaveGuard guard(m_nInLeave);
    const ROWCOL row = m_nCurRow, col = m_nCurCol;
    if (ctl->GetModify()) {
        if (!ctl->OnValidate() || !OnValidateCell(row, col)) return FALSE;
        ctl->Store();
        OnEndEditing(row, col);
    }
    // If a hook moved the current cell, MoveTo has closed this editor, and whatever was opened for
    // the new cell must stay open.
    if (IsCurrentCell(row, col) && ctl->IsActive()) ctl->SetActive(FALSE);
    return TRUE;
}

// Drops the edit without validating or storing. FALSE covers both no open editor and a refusal by
// OnCancelEditing, in which case the edit goes on.
BOOL CGXGridCore::CancelEditing() {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->IsActive()) return FALSE;
    if (!OnCancelEditing(m_nCurRow, m_nCurCol)) return FALSE;
    ctl->Reset();
    ctl->SetActive(FALSE);
    return TRUE;
}

// Moves text between editor and cell while the editor stays open: FALSE resets the control, TRUE
// stores a modified text. An unmodified editor counts as transferred without a Store.
BOOL CGXGridCore::TransferCurrentCell(BOOL saveAndValidate, UINT, BOOL) {
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->IsActive()) return TRUE;
    if (!saveAndValidate) {
        ctl->Reset();
        return TRUE;
    }
    return ctl->GetModify() ? ctl->Store() : TRUE;
}

// Leaves the text as an edit in progress; nothing is stored here. Delete and Paste both come this
// way, so their change goes through the usual end or cancel of an edit.
BOOL CGXGridCore::OpenEditorWithText(const std::string& text) {
    if (!StartEditing()) return FALSE;
    CGXControl* ctl = GetCurrentCellControl();
    ctl->SetCurrentText(text);
    ctl->OnModifyCell();
    return TRUE;
}

BOOL CGXGridCore::MoveCurrentCell(int dRow, int dCol) {
    if (GetRowCount() == 0 || GetColCount() == 0) return FALSE;
    // Without a current cell the first move lands on the first visible cell, whatever the
    // direction or distance.
    if (!IsCurrentCell()) {
        return SetCurrentCell(Along(Dir::Rows).FirstVisible(), Along(Dir::Cols).FirstVisible());
    }
    const ROWCOL r = Along(Dir::Rows).NextVisible(m_nCurRow, dRow);
    const ROWCOL c = Along(Dir::Cols).NextVisible(m_nCurCol, dCol);
    // FALSE means there was nowhere to go. ProcessKeys returns this for Tab, which is how Tab at
    // the row's end is reported as not handled.
    if (r == m_nCurRow && c == m_nCurCol) return FALSE;
    // The result is not passed on: TRUE says that a target existed, even if validation kept the
    // current cell in place.
    SetCurrentCell(r, c, GX_SCROLLINVIEW | GX_SMART);
    return TRUE;
}

// ---------------------------------------------------------------- keys

UINT CGXGridCore::GetDlgCode(const MSG* msg) const {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (!msg || msg->message != WM_KEYDOWN) return code;
    // Enter and Escape are claimed only where they end or cancel an edit (or Enter is text in
    // the cell), so a dialog's or container's default and cancel buttons get them otherwise.
    const CGXControl* ctl = IsActiveCurrentCell() ? const_cast<CGXGridCore*>(this)->GetCurrentCellControl() : nullptr;
    const bool pending = ctl && ctl->GetModify();
    const auto enterIsText = [&] {
        CGXStyle style;
        ComposeStyleRowCol(m_nCurRow, m_nCurCol, &style);
        return style.GetAllowEnter();
    };
    switch (msg->wParam) {
    // Uses the same NextVisible test as MoveCurrentCell, so Tab is claimed just when it can reach
    // another column; otherwise the dialog may use it to leave the grid.
    case VK_TAB:
        if (IsCurrentCell() && Along(Dir::Cols).NextVisible(m_nCurCol, KeyDown(VK_SHIFT) ? -1 : 1) != m_nCurCol)
            code |= DLGC_WANTTAB;
        break;
    case VK_RETURN:
        if (pending || (ctl && enterIsText())) code |= DLGC_WANTMESSAGE;
        break;
    case VK_ESCAPE:
        if (pending) code |= DLGC_WANTMESSAGE;
        break;
    default: break;
    }
    return code;
}

// TRUE means the key is used up, FALSE leaves it to the open editor or the caller. One key press
// can arrive twice, as WM_KEYDOWN and then as WM_CHAR, and the two halves have to agree.
BOOL CGXGridCore::ProcessKeys(HWND, UINT nMessage, UINT nChar, UINT, UINT) {
    CGXControl* ctl = GetCurrentCellControl();
    const bool active = ctl && ctl->IsActive();
    const bool allowEnter = IsCurrentCell() && LookupStyleRowCol(m_nCurRow, m_nCurCol).GetAllowEnter();
    if (nMessage == WM_KEYDOWN) {
        // The open editor has first claim on keys, before any of them moves the current cell.
        if (active && ctl->WantsKey(nChar)) return FALSE;
        const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
        switch (nChar) {
        case VK_TAB: return MoveCurrentCell(0, shift ? -1 : 1);  // no wrap: FALSE at the row's end
        case VK_LEFT: MoveCurrentCell(0, -1); return TRUE;
        case VK_RIGHT: MoveCurrentCell(0, 1); return TRUE;
        case VK_UP: MoveCurrentCell(-1, 0); return TRUE;
        case VK_DOWN: MoveCurrentCell(1, 0); return TRUE;
        // Pages by the rows that fit completely, but at least one, so a row taller than the view
        // cannot block paging.
        case VK_PRIOR: MoveCurrentCell(-int(std::max<ROWCOL>(Along(Dir::Rows).VisibleCount(false), 1)), 0); return TRUE;
        case VK_NEXT: MoveCurrentCell(int(std::max<ROWCOL>(Along(Dir::Rows).VisibleCount(false), 1)), 0); return TRUE;
        case VK_HOME:
            // The step may overshoot, because NextVisible stops at the first visible index. From
            // column 7 the step is -7, and at most 6 steps are possible. With Ctrl the row changes
            // and the column stays.
            if (IsCurrentCell()) ctrl ? MoveCurrentCell(-int(m_nCurRow), 0) : MoveCurrentCell(0, -int(m_nCurCol));
            return TRUE;
        case VK_END:
            if (IsCurrentCell()) ctrl ? MoveCurrentCell(int(GetRowCount()), 0) : MoveCurrentCell(0, int(GetColCount()));
            return TRUE;
        case VK_RETURN:
            if (active) {
                if (allowEnter) return FALSE;
                EndEditing();
                return TRUE;
            }
            return IsCurrentCell() ? (StartEditing(), TRUE) : FALSE;
        // Escape is used up whenever an editor is open, even if OnCancelEditing refuses.
        case VK_ESCAPE: return active ? CancelEditing(), TRUE : FALSE;
        case VK_DELETE:
            // In an open editor Delete belongs to the text. Otherwise it opens the editor with
            // empty text.
            if (active || !ctl || !ctl->CanEdit()) return FALSE;
            return OpenEditorWithText("");
        case VK_F2: return IsCurrentCell() ? (StartEditing(), TRUE) : FALSE;
        default: return FALSE;
        }
    }
    if (nMessage != WM_CHAR) return FALSE;
    switch (nChar) {
    // 3, 22 and 26 are the characters that Ctrl+C, Ctrl+V and Ctrl+Z produce; an open editor gets
    // them for its own text.
    case 3: return active ? FALSE : Copy();
    case 22: return active ? FALSE : (Paste(), TRUE);
    case 26: return active ? FALSE : (Undo(), TRUE);
    // Tab and Escape were dealt with on WM_KEYDOWN; their characters are swallowed so that they do
    // not reach an editor.
    case '\t':
    case 27: return TRUE;
    // Where Enter is not text, its character is swallowed, so it does not reach the editor that
    // the same key press has just opened.
    case '\r': return active && allowEnter ? FALSE : TRUE;
    case ' ':
        // The control may use the space itself; if it declines, the space goes on as ordinary
        // typing.
        if (!active && ctl && ctl->OnSpace()) return TRUE;
        break;
    default: break;
    }
    if (nChar < 32 && nChar != 8) return active ? FALSE : TRUE;
    if (active) return FALSE;
    // Backspace passes the control character test above but ends here: it does not open an editor.
    if (nChar == 8 || !ctl || !ctl->CanEdit()) return TRUE;
    // Typing opens the editor with its text selected, so the character replaces it.
    return StartEditing() ? FALSE : TRUE;
}

// ---------------------------------------------------------------- mouse

BOOL CGXGridCore::DoLButtonDown(UINT flags, POINT pt) {
    HWND focus = ::GetFocus();
    if (m_hWnd && focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
    ROWCOL row, col;
    const int hit = HitTest(pt, &row, &col);
    // Cleared first, so that a press on a header, outside the cells or after a refused move leaves
    // nothing for DoLButtonUp to take as a click.
    m_nPressedRow = m_nPressedCol = GX_INVALID;
    if (hit == GX_HEADERHIT) {
        SelectOnClick(row, col, flags);
        return TRUE;
    }
    if (hit != GX_CELLHIT) return TRUE;
    // Has to be read before SetCurrentCell makes the answer TRUE for every pressed cell.
    m_bPressedOnCurrent = IsCurrentCell(row, col) != FALSE;
    if (!m_bPressedOnCurrent && !SetCurrentCell(row, col)) return TRUE;
    SelectOnClick(row, col, flags);
    CGXControl* ctl = GetControl(row, col);
    const RECT rect = CalcRectFromRowColExEx(row, col);
    CGXChild* child = nullptr;
    // A button hit returns before the pressed cell is recorded, so its release is not reported as
    // a cell click and opens no editor.
    if (ctl && ctl->HitButton(rect, pt, &child)) {
        // A child may be held: it follows the mouse until the button goes up.
        if (child) {
            m_pButtonControl = ctl;
            if (m_hWnd) ::SetCapture(m_hWnd);
        }
        ctl->OnPressButton(child);
        return TRUE;
    }
    m_nPressedRow = row;
    m_nPressedCol = col;
    // With the capture, the button-up arrives even when the mouse is released outside the window.
    if (m_hWnd) ::SetCapture(m_hWnd);
    return TRUE;
}

BOOL CGXGridCore::DoLButtonUp(UINT flags, POINT pt) {
    // The member is cleared before the call, so code run by OnReleaseButton finds no button held.
    if (CGXControl* held = std::exchange(m_pButtonControl, nullptr)) held->OnReleaseButton();
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bSelecting = false;
    // The drag's final range, once: what was reported while dragging was on its way.
    if (std::exchange(m_bDragged, false)) {
        const CGXRangeList* list = m_param.GetRangeList();
        if (m_nDragRange < list->GetCount()) {
            // A copy, so the hook gets a range that stays valid even if it changes the list.
            const CGXRange range = list->GetAt(m_nDragRange);
            OnChangedSelection(&range, FALSE, FALSE);
        }
    }
    ROWCOL row, col;
    const int hit = HitTest(pt, &row, &col);
    // A click needs press and release on the same cell; a drag that ends elsewhere is none.
    const bool click = hit == GX_CELLHIT && row == m_nPressedRow && col == m_nPressedCol;
    m_nPressedRow = m_nPressedCol = GX_INVALID;
    if (click) OnLButtonClickedRowCol(row, col, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::DoLButtonDblClk(UINT flags, POINT pt) {
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) == GX_CELLHIT) OnLButtonDblClkRowCol(row, col, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::DoMouseMove(UINT, POINT pt) {
    if (m_pButtonControl) {
        m_pButtonControl->OnButtonMouseMove(pt);
        return TRUE;
    }
    if (!m_bSelecting || !IsCurrentCell() || m_nPressedRow == GX_INVALID) return FALSE;
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) != GX_CELLHIT) return FALSE;
    CGXRangeList* list = m_param.GetRangeList();
    const CGXRange range(m_nPressedRow, m_nPressedCol, row, col);
    if (m_nDragRange < list->GetCount() && list->GetAt(m_nDragRange) == range) return TRUE;
    // While the mouse is still in the pressed cell and no drag range exists, a plain click must
    // not turn into a one-cell selection.
    if (range.GetHeight() == 1 && range.GetWidth() == 1 && m_nDragRange >= list->GetCount()) return TRUE;
    list->SetAt(m_nDragRange, range);
    // Keeps the index on an existing entry: index 2 with a list of two ranges becomes 1.
    m_nDragRange = std::min(m_nDragRange, list->GetCount() - 1);
    m_bDragged = true;
    Redraw();
    OnChangedSelection(&range, TRUE, FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- focus

void CGXGridCore::OnEditorKillFocus(HWND newFocus) {
    // Focus moving between the grid and its children does not end the edit. Focus going to no
    // window of this thread arrives as null and does.
    if (m_hWnd && (newFocus == m_hWnd || ::IsChild(m_hWnd, newFocus))) return;
    OnGridKillFocus(newFocus);
    EndEditing();
}

void CGXGridCore::OnEditorSetFocus(HWND oldFocus) {
    if (m_hWnd && (oldFocus == m_hWnd || ::IsChild(m_hWnd, oldFocus))) return;
    OnGridSetFocus(oldFocus);
}

BOOL CGXGridCore::RouteCommand(WPARAM wParam, LPARAM lParam) {
    for (auto& [id, ctl] : m_controls)
        if (ctl->OnCommand(wParam, lParam)) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- mouse and clipboard hooks

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) {
    CGXControl* ctl = GetControl(row, col);
    if (!ctl || !IsCurrentCell(row, col)) return FALSE;
    // The control gets the click first; the editor opens just when it declines.
    if (ctl->LButtonUp(flags, pt)) return TRUE;
    // A click on the cell that was already current opens its editor.
    if (m_bPressedOnCurrent && ctl->CanEdit()) StartEditing();
    return TRUE;
}

BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT, POINT) {
    if (IsCurrentCell(row, col)) StartEditing();
    return TRUE;
}

BOOL CGXGridCore::Paste() {
    // OpenClipboard stands last, so an earlier failure leaves no clipboard open.
    if (!IsCurrentCell() || IsActiveCurrentCell() || !m_hWnd || !::OpenClipboard(m_hWnd)) return FALSE;
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            text = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    // Keeps the first line only: "a\r\nb" becomes "a", and text starting with a line break becomes
    // empty and is refused below.
    if (auto eol = text.find_first_of("\r\n"); eol != std::string::npos) text.resize(eol);
    CGXControl* ctl = GetCurrentCellControl();
    if (!ctl || !ctl->CanEdit() || text.empty()) return FALSE;
    // Text the control turns down opens no editor.
    if (!ctl->SetControlText(m_nCurRow, m_nCurCol, text, GX_SMART, nullptr)) return FALSE;
    return OpenEditorWithText(text);
}

BOOL CGXGridCore::Copy() {
    if (!IsCurrentCell() || !m_hWnd || !::OpenClipboard(m_hWnd)) return FALSE;
    const std::string text = GetValueRowCol(m_nCurRow, m_nCurCol);
    ::EmptyClipboard();
    BOOL done = FALSE;
    // CF_TEXT needs the terminating zero, hence the extra byte.
    if (HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (char* p = static_cast<char*>(::GlobalLock(mem))) {
            memcpy(p, text.c_str(), text.size() + 1);
            ::GlobalUnlock(mem);
            done = ::SetClipboardData(CF_TEXT, mem) != nullptr;
        }
        // After a successful SetClipboardData the system owns the memory, so it is freed here just
        // on failure.
        if (!done) ::GlobalFree(mem);
    }
    ::CloseClipboard();
    return done;
}
