/*
 * Runs an editable one-column list of named host objects whose last row is the empty input row. A
 * row keeps its name as the cell value, with the object and an accepted flag as user attributes.
 * OnModifyCell only judges the text being typed, OnValidateCell marks a refused row, and
 * OnEndEditing stores the object and adds the next input row. They share m_strLastText, the
 * current row's last settled text, which tells a real change from none. Row and style writes go
 * through WriteUnlocked, which lifts the grid's read-only lock around them.
 */
#include "naming/CZQListWnd.h"

#include <vector>

#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "naming/CUiZQComparableItem.h"
#include "naming/CZQNameList.h"
#include "resources/resource.h"
#include "validators/ValidatorText.h"
#include "common/CellColours.h"

namespace {

constexpr WORD kAcceptedAttribute = 117;  // "TRUE" or "FALSE": the row's text was accepted
constexpr char kAccepted[] = "TRUE";
constexpr char kRefused[] = "FALSE";
constexpr COLORREF kRefusedRed = RGB(255, 0, 0);
// The grid's base colour until the rows are first recoloured.
constexpr COLORREF kStartBackground = RGB(250, 250, 250);
constexpr UINT kMoveFlags = GX_SCROLLINVIEW | GX_SMART;
// The control character of Ctrl+V, V being the 22nd letter.
constexpr UINT kCtrlV = 22;

bool IsEqualObject(IMORBComparable* a, IMORBComparable* b) {
    long equal = 0;
    // A missing object or a failed comparison counts as not equal.
    return a && b && SUCCEEDED(a->IsEqual(b, &equal)) && equal;
}

}  // namespace

void CZQListWnd::Initialize() {
    CGXGridWnd::Initialize();
    GetParam()->GetProperties()->SetColor(GX_COLOR_BACKGROUND, kStartBackground);
    WriteUnlocked([&] {
        SetColCount(1);
        SetRowCount(1);
        SetColWidth(0, 0, 0);
        SetRowHeight(0, 0, 0);
        SetScrollBarMode(GX_SB_VERT, GX_SBMODE_AUTO, TRUE);
        ChangeStandardStyle(CGXStyle().SetFont(CGXFont().SetFaceName("MS Shell Dlg")));
    });
    FitColumn();
}

void CZQListWnd::FitColumn() {
    RECT client{};
    ::GetClientRect(GridWnd(), &client);
    SetColWidth(1, 1, client.right - client.left);
}

// The lock goes back on whatever its earlier state, so a write nested in another would leave the
// rest of the outer one locked.
template <class Write>
void CZQListWnd::WriteUnlocked(Write&& write) {
    GetParam()->SetLockReadOnly(FALSE);
    write();
    GetParam()->SetLockReadOnly(TRUE);
}

bool CZQListWnd::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Every hook below runs from here: they load the library's strings and make its windows.
    fw::ModuleState state;
    switch (msg) {
    case WM_SETFOCUS:
        // The list starts its pick mode from clicks and from its host, not from the focus.
        result = 0;
        return true;
    case WM_LBUTTONDOWN: m_pOwner->setFocus(); break;
    default: break;
    }
    return CZQControlGridWnd::ProcessWindowMessage(msg, wParam, lParam, result);
}

// ---------------------------------------------------------------- rows

std::string CZQListWnd::RowText(ROWCOL row) {
    // While the row is being edited its stored value lags behind, so the live text comes from the
    // editor.
    if (IsCurrentCell(row, 1)) {
        if (CGXControl* editor = GetCurrentCellControl(); editor && editor->IsActive()) {
            std::string live;
            editor->GetValue(live);
            return live;
        }
    }
    return GetValueRowCol(row, 1);
}

fw::ComPtr<IMORBComparable> CZQListWnd::RowObject(ROWCOL row) const {
    CGXStyle style;
    if (!GetStyleRowCol(row, 1, style, gxCopy)) return {};
    return CUiZQComparableItem::ObjectOf(style);
}

bool CZQListWnd::IsRowAccepted(ROWCOL row) const {
    CGXStyle style;
    return GetStyleRowCol(row, 1, style, gxCopy) && style.GetUserAttribute(kAcceptedAttribute).GetValue() == kAccepted;
}

// A null object puts an empty holder in place of the old one, which makes RowObject return null.
void CZQListWnd::SetRowObject(ROWCOL row, IMORBComparable* object) {
    WriteUnlocked([&] {
        SetStyleRange(CGXRange(row, 1),
                      CGXStyle().SetUserAttribute(CUiZQComparableItem::kAttributeId, CUiZQComparableItem(object)));
    });
}

void CZQListWnd::SetRowAccepted(ROWCOL row, bool accepted) {
    WriteUnlocked([&] {
        SetStyleRange(CGXRange(row, 1),
                      CGXStyle().SetUserAttribute(kAcceptedAttribute, accepted ? kAccepted : kRefused));
    });
}

void CZQListWnd::SetRowInterior(ROWCOL row, COLORREF colour) {
    WriteUnlocked([&] { SetStyleRange(CGXRange(row, 1), CGXStyle().SetInterior(colour)); });
}

void CZQListWnd::SetRow(ROWCOL row, IMORBComparable* object, const std::string& text) {
    // Writing at or past the input row first adds a new one. With 3 rows, row 3 being the input
    // row, SetRow(3) appends row 4 and then fills row 3.
    if (row >= DataRowEnd()) {
        AppendEmptyRow();
        row = DataRowEnd() - 1;  // the former input row
    }
    WriteUnlocked([&] {
        SetStyleRange(CGXRange(row, 1),
                      CGXStyle()
                          .SetUserAttribute(CUiZQComparableItem::kAttributeId, CUiZQComparableItem(object))
                          .SetUserAttribute(kAcceptedAttribute, kAccepted)
                          .SetValue(text));
    });
    // The written text becomes the settled one, so OnEndEditing does not validate and store it
    // again.
    m_strLastText = text;
}

void CZQListWnd::AppendEmptyRow() {
    WriteUnlocked([&] { InsertRows(GetRowCount() + 1, 1); });
    HighlightRow(GetRowCount());
}

void CZQListWnd::RemoveRow(ROWCOL row) {
    WriteUnlocked([&] { RemoveRows(row, row); });
}

void CZQListWnd::SelectLastRow() {
    SetCurrentCell(GetRowCount(), 1, kMoveFlags);
    StartEditing();
    // The position is asked back, so the colour goes to the cell the grid really made current.
    ROWCOL row = 0, col = 0;
    if (GetCurrentCell(row, col)) HighlightRow(row);
}

void CZQListWnd::AddPickedObject(IMORBComparable* object, const std::string& name) {
    ROWCOL row = m_nLastRow, col = 0;
    // Without a current cell the pick goes to the row left last. The failed call may have changed
    // row, hence the second assignment.
    if (!GetCurrentCell(row, col)) row = m_nLastRow;
    std::string refusal;
    // A refused object (one already listed, say) is skipped without a word.
    if (!ValidateObject(object, refusal)) return;
    SetRow(row, object, name);
    m_strLastText = name;
    // Moving down one row lets successive picks fill the list in order; std::min stops at the last
    // row.
    SetCurrentCell(std::min(row + 1, GetRowCount()), 1, kMoveFlags);
}

// ---------------------------------------------------------------- colours

void CZQListWnd::SetRowsColour(COLORREF colour) {
    // A disabled list is grey, and its cells take no user change.
    const bool disabled = m_pOwner->IsDisabled();
    if (disabled) colour = kDisabledGrey;
    WriteUnlocked(
        [&] { SetStyleRange(CGXRange(1, 1, GetRowCount(), 1), CGXStyle().SetInterior(colour).SetReadOnly(disabled)); });
    GetParam()->GetProperties()->SetColor(GX_COLOR_BACKGROUND, colour);
    Redraw();
}

// Repaints every row before colouring one, so the previous highlight and any red of a refused row
// disappear. The rows stay plain when the list is disabled or the host has no pick colour.
void CZQListWnd::HighlightRow(ROWCOL row) {
    SetRowsColour(kWhite);
    COLORREF pickField = 0;
    if (m_pOwner->IsDisabled() || !m_pOwner->GetPickFieldColour(pickField)) return;
    SetRowInterior(row, pickField);
}

// ---------------------------------------------------------------- validation

bool CZQListWnd::IsObjectInList(IMORBComparable* object, const std::string& name, ROWCOL skipRow) {
    // A missing object is never a duplicate.
    if (!object) return false;
    const fw::Bstr wanted = fw::Bstr::FromNarrow(name);
    for (ROWCOL row = 1; row < DataRowEnd(); ++row) {
        if (row == skipRow) continue;
        const fw::Bstr text = fw::Bstr::FromNarrow(GetValueRowCol(row, 1));
        // The name is compared first and the object only where the name matches. Both must agree,
        // so two different objects that share a name are not duplicates.
        if (::VarBstrCmp(text.get(), wanted.get(), LOCALE_USER_DEFAULT, 0) != VARCMP_EQ) continue;
        if (const auto listed = RowObject(row); listed && IsEqualObject(object, listed.get())) return true;
    }
    return false;
}

bool CZQListWnd::ValidateName(const std::string& name, std::string& errorText, ROWCOL skipRow) {
    errorText.clear();
    IZQTypeValidator* validator = m_pOwner->Validator();
    if (!validator) return true;  // as a failed validator call
    const fw::Bstr text = fw::Bstr::FromNarrow(name);
    long valid = 0;
    fw::Bstr error;
    // A validator that cannot answer does not block the user: the name passes, without the
    // duplicate check.
    if (FAILED(validator->ValidateName(text.get(), &valid, error.receive()))) return true;
    if (!valid) {
        errorText = error.ToNarrow();
        return false;
    }
    // If no object can be made from the name, only the duplicate check is dropped; the name still
    // passes.
    fw::ComPtr<IMORBComparable> object;
    if (SUCCEEDED(validator->CreateValidObject(text.get(), object.put())) &&
        IsObjectInList(object.get(), name, skipRow)) {
        errorText = zq::MessageWithName(IDS_ALREADY_IN_LIST, name);
        return false;
    }
    return true;
}

bool CZQListWnd::ValidateObject(IMORBComparable* object, std::string& errorText) {
    errorText.clear();
    IZQTypeValidator* validator = m_pOwner->Validator();
    if (!validator) return true;  // as a failed validator call
    long valid = 0;
    fw::Bstr error;
    if (FAILED(validator->ValidateObject(object, &valid, error.receive()))) return true;
    if (!valid) {
        errorText = error.ToNarrow();
        return false;
    }
    fw::Bstr name;
    // Data rows start at 1, so a skipRow of 0 skips none: the object is compared with the whole
    // list, including the row it might replace.
    if (SUCCEEDED(validator->CreateValidName(object, name.receive())) && IsObjectInList(object, name.ToNarrow(), 0)) {
        errorText = zq::MessageWithName(IDS_ALREADY_IN_LIST, name.ToNarrow());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- editing hooks

// Typed names are checked against the other rows: a row keeps its own name.
void CZQListWnd::OnModifyCell(ROWCOL row, ROWCOL) {
    // Only reports on the text so far; the row's object and accepted flag stay as they are until
    // the edit ends.
    std::string errorText;
    if (ValidateName(RowText(row), errorText, row)) {
        m_pOwner->HideError();
        HighlightRow(row);
        m_pOwner->Fire_TypeValid(long(row) - 1);
    } else {
        m_pOwner->ShowError(errorText);
        m_pOwner->Fire_TypeInvalid(long(row) - 1);
    }
}

BOOL CZQListWnd::OnValidateCell(ROWCOL row, ROWCOL) {
    const std::string text = RowText(row);
    std::string errorText;
    if (text.empty()) {
        HighlightRow(row);
    } else if (ValidateName(text, errorText, row)) {
        m_pOwner->HideError();
        HighlightRow(row);
    } else {
        SetRowInterior(row, kRefusedRed);
        m_pOwner->ShowError(errorText);
        // The row must not keep the object of its earlier name; the refused text itself stays for
        // the user to correct.
        SetRowObject(row, nullptr);
    }
    // TRUE even after a refusal, so the user is not held in the cell.
    return TRUE;
}

BOOL CZQListWnd::OnEndEditing(ROWCOL row, ROWCOL) {
    const std::string text = RowText(row);
    // Unchanged text ends here, with no new object and no DataChanged event.
    if (text == m_strLastText) return TRUE;
    bool stored = false;
    std::string errorText;
    if (ValidateName(text, errorText, row)) {
        fw::ComPtr<IMORBComparable> object;
        IZQTypeValidator* validator = m_pOwner->Validator();
        if (validator && SUCCEEDED(validator->CreateValidObject(fw::Bstr::FromNarrow(text).get(), object.put()))) {
            SetRowObject(row, object.get());
            stored = true;
        }
        // The input row has just become a data row, so a new one is needed: a valid name in row 3
        // of 3 adds row 4.
        if (row >= DataRowEnd()) AppendEmptyRow();
    }
    // Only a stored name becomes the settled text; a refused one still counts as a change at the
    // next end of edit.
    if (stored) m_strLastText = text;
    SetRowAccepted(row, stored);
    m_pOwner->Fire_DataChanged();
    return stored ? TRUE : FALSE;
}

BOOL CZQListWnd::OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) {
    // AddPickedObject falls back on this row when the grid has no current cell.
    m_nLastRow = row;
    return CGXGridWnd::OnLeftCell(row, col, newRow, newCol);
}

void CZQListWnd::OnMovedCurrentCell(ROWCOL row, ROWCOL) {
    // The text found on entering the row is what OnEndEditing later compares with.
    m_strLastText = RowText(row);
    HighlightRow(row);
}

BOOL CZQListWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) {
    m_pOwner->setFocus();
    m_pOwner->Fire_SelectionChange();
    return TRUE;
}

// ---------------------------------------------------------------- keys

void CZQListWnd::DeleteCurrentRow() {
    // The input row is not removed, an idle data row is, and a row with an open editor only has
    // its changed text judged again.
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(row, col)) return;
    if (row >= DataRowEnd()) {
        // The base class is named explicitly, because this class's own ProcessKeys would lead back
        // here.
        CGXGridWnd::ProcessKeys(GridWnd(), WM_KEYUP, VK_DELETE);
        return;
    }
    if (!IsActiveCurrentCell()) {
        RemoveRow(row);
        m_pOwner->Fire_DataChanged();
        // The next row moves up into its place.
        SetCurrentCell(row, col, kMoveFlags);
        // The coordinates can be the same as before while the content is new: after row 2 goes,
        // the old row 3 is row 2.
        m_strLastText = RowText(row);
        HighlightRow(row);
    } else if (RowText(row) != m_strLastText) {
        OnModifyCell(row, col);
    }
}

void CZQListWnd::DeleteSelectedRows() {
    CRowColArray starts, ends;
    std::vector<ROWCOL> rows;
    const ROWCOL spans = GetSelectedRows(starts, ends);
    // Spans include both ends: a start of 2 and an end of 4 give rows 2, 3 and 4.
    for (ROWCOL i = 0; i < spans; ++i)
        for (ROWCOL row = starts[i]; row <= ends[i]; ++row) rows.push_back(row);
    if (rows.size() < 2) {
        DeleteCurrentRow();
        return;
    }
    // Works from the bottom up, so that a removal does not shift the rows still to come: of rows
    // 2, 3 and 5, row 5 goes first and the others keep their numbers.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        ROWCOL row = 0, col = 1;
        GetCurrentCell(row, col);
        // DeleteCurrentRow acts on the current cell, so each row is made current first, in column
        // 1 if the grid names no valid column.
        if (!IsCurrentCell(*it)) SetCurrentCell(*it, col == GX_INVALID ? 1 : col, kMoveFlags);
        DeleteCurrentRow();
    }
}

BOOL CZQListWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    BOOL result = TRUE;
    if (nChar == kCtrlV) {
        // No paste by that key.
    } else if (nMessage == WM_KEYUP && nChar == VK_DELETE) {
        if (!m_pOwner->IsDisabled()) DeleteSelectedRows();
    } else if (nMessage == WM_KEYUP && (nChar == VK_UP || nChar == VK_DOWN)) {
        result = CGXGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
        // Fired at the key's release, so holding an arrow down gives one event and not one per
        // repeat.
        m_pOwner->Fire_SelectionChange();
    } else if (nMessage == WM_KEYDOWN && nChar == VK_TAB) {
        bool inModalFrame = false;
        result = TabOutOfControl(GridWnd(), &inModalFrame) ? TRUE : FALSE;
    } else if (nMessage == WM_KEYDOWN && nChar == VK_RETURN) {
        // The row is read before the grid handles Return and the row count after it. If that ends
        // an edit in the input row and appends a row, the move lands on the new one: from row 3 of
        // 3 to row 4.
        ROWCOL row = 0, col = 0;
        const bool hadCell = GetCurrentCell(row, col);
        result = CGXGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
        if (hadCell && row < GetRowCount()) {
            SetCurrentCell(row + 1, col, kMoveFlags);
            StartEditing();
        }
    } else if (nMessage == WM_KEYDOWN && nChar == VK_DELETE && !IsActiveCurrentCell()) {
        // Delete removes rows at its release; an open editor deletes characters as usual.
    } else {
        result = CGXGridWnd::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
    }
    // Reached by every branch, so the owner also hears of keys that were swallowed above.
    m_pOwner->FireProcessKeys(nMessage, nChar, nRepCnt, nFlags);
    return result;
}
