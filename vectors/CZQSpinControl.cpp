/*
 * Edits a number in a grid cell by typing or by arrow clicks, keeping two forms of its text apart.
 * Text going to the screen passes through ToLocaleSeparator; text read back through GetCurrentText
 * passes through CleanNumberText, so callers see plain numbers. ValidateString tolerates a
 * half-typed separator, while OnValidate accepts only a complete number or an empty text. An arrow
 * click reads the current text, steps it, writes it through the grid and then signals a
 * modification as typing does.
 */
#include "vectors/CZQSpinControl.h"

#include <memory>

#include "vectors/CZQGridBase.h"
#include "vectors/CZQGridVecUtilities.h"

CZQSpinControl::CZQSpinControl(CZQGridBase* grid, WORD id) : CGXSpinEdit(grid, id), m_pNumbers(grid) {
    auto up = std::make_unique<CZQUpArrowButton>(this);
    auto down = std::make_unique<CZQDownArrowButton>(this);
    // The raw pointers are taken before ownership moves to the base; Draw and the click handler
    // use them without owning the buttons.
    m_pUpArrow = up.get();
    m_pDownArrow = down.get();
    SetArrowButtons(std::move(up), std::move(down));
}

void CZQSpinControl::SetActive(BOOL active) {
    // Tested before the base call changes m_bActive. Repeated activation, as in OnClickedButton,
    // must not strip text already being edited.
    const bool opening = active && !m_bActive;
    CGXSpinEdit::SetActive(active);
    if (opening) DropShownPrefix();
}

void CZQSpinControl::DropShownPrefix() {
    if (!m_wnd) return;
    const std::string text = WindowText(m_wnd.get());
    const size_t blanks = text.find("  ");
    // For "X  12.5" the blanks are found at 1 and the text from 3 on, "12.5", remains. Text that
    // starts with the blanks is left alone.
    if (blanks != std::string::npos && blanks > 0) SetWindowTextQuiet(text.substr(blanks + 2));
}

BOOL CZQSpinControl::GetCurrentText(std::string& text) {
    CGXSpinEdit::GetCurrentText(text);
    m_pNumbers->CleanNumberText(text);
    return TRUE;
}

void CZQSpinControl::SetCurrentText(const std::string& text) {
    std::string shown = text;
    m_pNumbers->ToLocaleSeparator(shown);
    CGXSpinEdit::SetCurrentText(shown);
}

BOOL CZQSpinControl::GetControlText(std::string& text, ROWCOL row, ROWCOL col, const char* value,
                                    const CGXStyle& style) {
    BOOL result = TRUE;
    // The cell being edited shows its stored value without the format, so format text does not get
    // into the number.
    if (m_bActive && m_pGrid->IsCurrentCell(row, col) && style.GetIncludeValue() && style.GetIncludeFormat() &&
        style.GetFormat() != 0) {
        text = style.GetValue();
    } else {
        result = CGXSpinEdit::GetControlText(text, row, col, value, style);
    }
    m_pNumbers->ToLocaleSeparator(text);
    return result;
}

BOOL CZQSpinControl::SetControlText(ROWCOL row, ROWCOL col, const std::string& text, UINT flags,
                                    const CGXStyle* oldStyle) {
    if (!m_pNumbers->IsValidNumber(text, true)) return FALSE;
    return CGXSpinEdit::SetControlText(row, col, text, flags, oldStyle);
}

BOOL CZQSpinControl::ValidateString(const std::string& text) {
    if (!m_pNumbers->IsValidNumber(text, true) && !EndsInUnfinishedSeparator(text)) return FALSE;
    return CGXSpinEdit::ValidateString(text);
}

bool CZQSpinControl::EndsInUnfinishedSeparator(const std::string& text) const {
    // A separator of more than one character is typed one character at a time.
    const std::string sep = m_pNumbers->GetDecimalSeparator();
    // With the separator "::", the text "12:" passes because adding the second colon gives a valid
    // number. A one-character separator never enters the loop.
    for (size_t typed = 1; typed < sep.size(); ++typed) {
        if (text.size() >= typed && text.compare(text.size() - typed, typed, sep, 0, typed) == 0 &&
            m_pNumbers->IsValidNumber(text + sep.substr(typed), true))
            return true;
    }
    return false;
}

BOOL CZQSpinControl::OnValidate() {
    std::string raw;
    GetValue(raw);
    if (raw.empty()) return TRUE;
    if (m_pNumbers->IsValidNumber(raw, true)) return TRUE;
    m_pGrid->TransferCurrentCell(FALSE, GX_SMART, TRUE);
    return FALSE;
}

void CZQSpinControl::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                          const CGXStyle* standardStyle) {
    CGXSpinEdit::Draw(dc, rect, row, col, style, standardStyle);
    if (!m_bArrowsFollowCurrentCell || (m_wnd && IsReadOnly())) return;
    const bool current = m_pGrid->IsCurrentCell(row, col) != FALSE;
    m_pUpArrow->DrawArrow(dc, TRUE, current);
    m_pDownArrow->DrawArrow(dc, TRUE, current);
}

void CZQSpinControl::OnClickedButton(CGXChild* child) {
    // Copied first, so the step reads and writes the same cell even if the calls below change the
    // members.
    const ROWCOL row = m_nRow, col = m_nCol;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(row, col);
    // A cell without a step attribute gets a step of 0.
    const double step = style.GetIncludeUserAttribute(kZQAttrStep)
                            ? CZQGridBase::ToNumber(style.GetUserAttribute(kZQAttrStep).GetValue())
                            : 0.0;
    const bool wasActive = m_bActive;
    if (!wasActive && !OnStartEditing()) return;
    SetActive(TRUE);
    std::string text;
    GetCurrentText(text);
    if (IsArrow(child) && !IsReadOnly()) {
        // Starts from the text in the editor, so a number typed but not yet committed is included
        // in the step.
        const double v = SpinValue(text, m_pNumbers->GetValue(row, col), IsUpArrow(child), step);
        m_pNumbers->SetValue(v, row, col);
        SetModify(TRUE);
        OnModifyCell();
        if (m_wnd) {
            ::SendMessageA(m_wnd.get(), EM_SETSEL, 0, -1);
            ::SendMessageA(m_wnd.get(), EM_SCROLLCARET, 0, 0);
        }
    }
    if (wasActive) UpdateEditStyle();
    else Refresh();
    // The grid hears of the click; the kit's own step is this one.
    CGXEditControl::OnClickedButton(child);
}
