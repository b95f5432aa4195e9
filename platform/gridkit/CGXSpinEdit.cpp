/*
 * Edits a number in a cell that has an up and a down arrow at its right edge. Pressing an arrow
 * steps the value at once and starts a timer, which goes on stepping through OnClickedButton while
 * the mouse is over that arrow. m_pHeld names the pressed arrow from press to release and stays
 * set when the mouse slides off. Limits, start value and wrapping come from the cell's style and
 * are read again before each of these steps.
 */
#include "gridkit/CGXSpinEdit.h"

#include "gridkit/CGXGridCore.h"
#include "gridkit/CGXUserAttribute.h"

#include <algorithm>

namespace {

int ArrowWidth(const RECT& cell) {
    // As wide as a scroll bar but at most half the cell: with bars of 17 pixels, a cell 20 wide
    // gets arrows of 10.
    return std::min<int>(::GetSystemMetrics(SM_CXVSCROLL), std::max(0L, (cell.right - cell.left) / 2));
}

std::optional<double> NumberAttribute(const CGXStyle& style, WORD id) {
    // A missing attribute is kept apart from the number 0, so no limit differs from a limit of
    // zero.
    if (!style.GetIncludeUserAttribute(id)) return std::nullopt;
    return GXTextToNumber(style.GetUserAttribute(id).GetValue());
}

}  // namespace

CGXSpinEdit::CGXSpinEdit(CGXGridCore* grid, WORD id)
    : CGXEditControl(grid, id),
      m_pUp(std::make_unique<CGXUpArrowButton>(this)),
      m_pDown(std::make_unique<CGXDownArrowButton>(this)) {}

CGXSpinEdit::~CGXSpinEdit() {
    // The timer is known by this object's address, which the callback turns back into a pointer.
    if (HWND grid = m_pGrid->GridWnd()) ::KillTimer(grid, reinterpret_cast<UINT_PTR>(this));
}

void CGXSpinEdit::SetArrowButtons(std::unique_ptr<CGXUpArrowButton> up, std::unique_ptr<CGXDownArrowButton> down) {
    // Must come first, because m_pHeld may point at a button that is about to be replaced. A null
    // argument keeps the present button.
    StopRepeat();
    if (up) m_pUp = std::move(up);
    if (down) m_pDown = std::move(down);
}

void CGXSpinEdit::Init(ROWCOL row, ROWCOL col) {
    CGXEditControl::Init(row, col);
    UpdateEditStyle();
}

void CGXSpinEdit::Refresh() {
    UpdateEditStyle();
    CGXEditControl::Refresh();
}

void CGXSpinEdit::UpdateEditStyle() {
    // Without a cell there is no style to read.
    if (m_nRow == GX_INVALID || m_nCol == GX_INVALID) return;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    m_min = NumberAttribute(style, GX_IDS_UA_SPINBOUND_MIN);
    m_max = NumberAttribute(style, GX_IDS_UA_SPINBOUND_MAX);
    m_start = NumberAttribute(style, GX_IDS_UA_SPINSTART);
    m_bWrap = NumberAttribute(style, GX_IDS_UA_SPINBOUND_WRAP).value_or(0) != 0;
    if (m_bActive && m_wnd) PlaceWindow();
}

// Places both buttons for the given cell and returns what is left for the text. The buttons hold
// one rectangle at a time, so drawing and hit tests call this first for the cell they deal with.
RECT CGXSpinEdit::LayoutArrows(const RECT& cell) const {
    const int w = ArrowWidth(cell);
    // With an odd height the lower arrow gets the extra pixel: from 10 to 31 the arrows meet at
    // 20.
    const LONG middle = cell.top + (cell.bottom - cell.top) / 2;
    m_pUp->SetRect(RECT{cell.right - w, cell.top, cell.right, middle});
    m_pDown->SetRect(RECT{cell.right - w, middle, cell.right, cell.bottom});
    RECT text = cell;
    text.right -= w;
    return text;
}

void CGXSpinEdit::PlaceWindow() {
    // The editor leaves the arrows free.
    const RECT cell = m_pGrid->CalcRectFromRowColExEx(m_nRow, m_nCol);
    PlaceEditor(cell, LayoutArrows(cell).right);
}

void CGXSpinEdit::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*) {
    DrawBackground(dc, rect, style);
    const RECT textRect = LayoutArrows(rect);
    std::string text;
    GetControlText(text, row, col, style.GetValue().c_str(), style);
    DrawText(dc, textRect, text, style);
    // The arrows are drawn inactive if the style is disabled or the cell is read-only.
    const BOOL active = style.GetEnabled() && !m_pGrid->IsCellReadOnly(row, col);
    m_pUp->Draw(dc, active);
    m_pDown->Draw(dc, active);
}

BOOL CGXSpinEdit::HitButton(const RECT& cell, POINT pt, CGXChild** child) const {
    if (child) *child = nullptr;
    if (!::PtInRect(&cell, pt)) return FALSE;
    // The buttons may still lie where another cell was drawn last.
    LayoutArrows(cell);
    CGXChild* hit = m_pUp->Intersects(pt)     ? static_cast<CGXChild*>(m_pUp.get())
                    : m_pDown->Intersects(pt) ? static_cast<CGXChild*>(m_pDown.get())
                                              : nullptr;
    // A point over the text gives a null child and FALSE.
    if (child) *child = hit;
    return hit != nullptr;
}

double CGXSpinEdit::SpinValue(const std::string& text, double x, bool up, double step) const {
    // The first step in an empty cell shows the start value itself, neither stepped nor limited: a
    // start of 10 gives 10, not 11.
    if (m_start && text.empty()) return *m_start;
    double v = x;
    if (up) {
        // A step past the limit first stops at it. With a maximum of 10, 9.5 goes to 10.5 and is
        // cut to 10; the next step wraps to the minimum, or stays at 10 without wrapping or
        // without a minimum.
        if (!m_max || x < *m_max) v = x + step;
        else if (m_bWrap) v = m_min.value_or(x);
    } else {
        if (!m_min || x > *m_min) v = x - step;
        else if (m_bWrap) v = m_max.value_or(x);
    }
    // Also pulls in typed numbers outside the limits: 50 with a maximum of 10 goes down to 49 and
    // then to 10.
    if (m_min) v = std::max(v, *m_min);
    if (m_max) v = std::min(v, *m_max);
    return v;
}

void CGXSpinEdit::OnPressButton(CGXChild* child) {
    UpdateEditStyle();
    if (IsArrow(child)) {
        // Set before the timer starts, as the callback ends the timer if no arrow is held. The
        // first repeat waits for m_nRepeatDelay, later ones for m_nRepeatInterval.
        m_pHeld = child;
        child->SetPressed(true);
        m_pGrid->InvalidateCell(m_nRow, m_nCol);
        if (HWND grid = m_pGrid->GridWnd())
            ::SetTimer(grid, reinterpret_cast<UINT_PTR>(this), m_nRepeatDelay, &CGXSpinEdit::OnRepeatTimer);
    }
    OnClickedButton(child);
}

void CGXSpinEdit::OnClickedButton(CGXChild* child) {
    if (IsArrow(child)) {
        if (!m_bActive) m_pGrid->StartEditing();  // refused for cells the user cannot edit
        // Tested again because starting the edit may have failed.
        if (m_bActive && !IsReadOnly()) {
            std::string text;
            GetCurrentText(text);
            SetCurrentText(GXNumberToText(SpinValue(text, GXTextToNumber(text), IsUpArrow(child), 1.0)));
            OnModifyCell();
            // Selects the whole number, so typing replaces it.
            if (m_wnd) ::SendMessageA(m_wnd.get(), EM_SETSEL, 0, -1);
        }
    }
    CGXEditControl::OnClickedButton(child);
}

void CGXSpinEdit::OnButtonMouseMove(POINT pt) {
    if (!m_pHeld) return;
    LayoutArrows(m_pGrid->CalcRectFromRowColExEx(m_nRow, m_nCol));
    const bool over = m_pHeld->Intersects(pt);
    // Repaints only when the mouse crosses the arrow's edge. Sliding off pauses the repeats
    // without ending them, and coming back resumes them.
    if (over == m_pHeld->IsPressed()) return;
    m_pHeld->SetPressed(over);
    m_pGrid->InvalidateCell(m_nRow, m_nCol);
}

void CGXSpinEdit::OnReleaseButton() { StopRepeat(); }

void CGXSpinEdit::StopRepeat() {
    // Stopping is harmless when no timer runs; the repaint below is needed only if an arrow was
    // shown pressed.
    if (HWND grid = m_pGrid->GridWnd()) ::KillTimer(grid, reinterpret_cast<UINT_PTR>(this));
    if (!m_pHeld) return;
    m_pHeld->SetPressed(false);
    m_pHeld = nullptr;
    m_pGrid->InvalidateCell(m_nRow, m_nCol);
}

void CALLBACK CGXSpinEdit::OnRepeatTimer(HWND wnd, UINT, UINT_PTR id, DWORD) {
    // The timer's id is the control: the timer is killed before the control goes.
    auto* self = reinterpret_cast<CGXSpinEdit*>(id);
    try {
        if (!self->m_pHeld) {
            ::KillTimer(wnd, id);
            return;
        }
        ::SetTimer(wnd, id, self->m_nRepeatInterval, &CGXSpinEdit::OnRepeatTimer);
        // Repeats only while the mouse stays over the arrow that was pressed.
        if (self->m_pHeld->IsPressed()) {
            // Limits changed in the style during a long press take effect from the next step.
            self->UpdateEditStyle();
            self->OnClickedButton(self->m_pHeld);
        }
    } catch (...) {
        ::KillTimer(wnd, id);  // no C++ exception leaves a timer callback
    }
}
