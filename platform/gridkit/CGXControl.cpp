#include "gridkit/CGXControl.h"

#include "gridkit/CGXGridCore.h"
#include "gridkit/GXSelectObject.h"
#include "gridkit/GXKit.h"

void CGXControl::Init(ROWCOL row, ROWCOL col) {
    if (m_bActive && (row != m_nRow || col != m_nCol)) SetActive(FALSE);
    m_nRow = row;
    m_nCol = col;
    if (!m_bActive) Reset();
}

void CGXControl::FollowCell(ROWCOL row, ROWCOL col) {
    m_nRow = row;
    m_nCol = col;
    if (m_bActive) Refresh();
}

BOOL CGXControl::OnStartEditing() { return m_pGrid->OnStartEditing(m_nRow, m_nCol); }

BOOL CGXControl::GetValue(std::string& value) const {
    value = m_bActive ? m_strValue : m_pGrid->GetValueRowCol(m_nRow, m_nCol);
    return TRUE;
}

void CGXControl::SetCurrentText(const std::string& text) { m_strValue = text; }

BOOL CGXControl::Store() {
    std::string value;
    GetValue(value);
    const BOOL stored = m_pGrid->StoreUserValue(m_nRow, m_nCol, value);
    if (stored) SetModify(FALSE);
    return stored;
}

void CGXControl::Reset() {
    m_strValue = m_pGrid->GetValueRowCol(m_nRow, m_nCol);
    m_bModify = false;
}

void CGXControl::Refresh() { m_pGrid->InvalidateCell(m_nRow, m_nCol); }

BOOL CGXControl::IsReadOnly() const { return m_pGrid->IsCellReadOnly(m_nRow, m_nCol); }

void CGXControl::OnModifyCell() {
    SetModify(TRUE);
    m_pGrid->OnModifyCell(m_nRow, m_nCol);
}

BOOL CGXControl::HitButton(const RECT&, POINT, CGXChild** child) const {
    if (child) *child = nullptr;
    return FALSE;
}

void CGXControl::OnClickedButton(CGXChild*) { m_pGrid->OnClickedButtonRowCol(m_nRow, m_nCol); }

BOOL CGXControl::SetControlText(ROWCOL, ROWCOL, const std::string& text, UINT, const CGXStyle*) {
    return ValidateString(text);
}

BOOL CGXControl::GetControlText(std::string& text, ROWCOL, ROWCOL, const char* value, const CGXStyle& style) {
    text = GXGetDaFTools()->GXFormatText(style, value, style.GetValueType(), m_pGrid, this);
    return TRUE;
}

void CGXControl::DrawBackground(HDC dc, const RECT& rect, const CGXStyle& style) {
    ::FillRect(dc, &rect, m_pGrid->LookupBrush(style.GetInterior().GetColor()));
}

void CGXControl::DrawText(HDC dc, const RECT& rect, const std::string& text, const CGXStyle& style) {
    if (text.empty()) return;
    RECT r = rect;
    ::InflateRect(&r, -2, -1);
    GXSelectObject font(dc, m_pGrid->LookupFont(style.GetFont()));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, style.GetEnabled() ? style.GetTextColor() : ::GetSysColor(COLOR_GRAYTEXT));
    UINT format = DT_NOPREFIX | style.GetHorizontalAlignment() | style.GetVerticalAlignment();
    // DT_VCENTER and DT_BOTTOM only work on single lines.
    if (style.GetWrapText() && !(format & (DT_VCENTER | DT_BOTTOM))) format |= DT_WORDBREAK;
    else format |= DT_SINGLELINE;
    ::DrawTextA(dc, text.c_str(), int(text.size()), &r, format);
}

void CGXControl::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*) {
    DrawBackground(dc, rect, style);
    std::string text;
    GetControlText(text, row, col, style.GetValue().c_str(), style);
    DrawText(dc, rect, text, style);
}
