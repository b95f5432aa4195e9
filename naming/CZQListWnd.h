#pragma once
// The grid window of the name list: one column, one host object per row, the last row an
// empty input row. Typed names and added objects pass the owner's validator and a
// duplicate test; rows are highlighted, refused rows marked, and keys, clicks and edits
// reported to the owning control.
#include <string>

#include "HostApi.h"
#include "common/CZQControlGridWnd.h"
#include "framework/ComPtr.h"
#include "gridkit/CGXGridWnd.h"

class CZQNameList;

class CZQListWnd : public CZQControlGridWnd<CGXGridWnd> {
public:
    explicit CZQListWnd(CZQNameList* owner) : m_pOwner(owner) {}

    // Grid set-up: one column, no headers, only the input row.
    void Initialize() override;
    // The column fills the client width.
    void FitColumn();

    bool ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    BOOL ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) override;
    void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;

    // Data rows are 1 to DataRowEnd() - 1; the input row is the last grid row.
    ROWCOL DataRowEnd() const { return GetRowCount(); }
    bool IsDataRow(long row) const { return row >= 1 && ROWCOL(row) < DataRowEnd(); }

    // A row's text (the editor's while the row is being edited) and object.
    std::string RowText(ROWCOL row);
    fw::ComPtr<IMORBComparable> RowObject(ROWCOL row) const;
    bool IsRowAccepted(ROWCOL row) const;

    // A name or object checked by the validator and, when valid, against the rows already
    // listed (`skipRow`: the row being edited, 0 for none). Refused: false and the text why.
    bool ValidateName(const std::string& name, std::string& errorText, ROWCOL skipRow = 0);
    bool ValidateObject(IMORBComparable* object, std::string& errorText);

    // Puts object and text at `row`; at or past the input row, into a new row before it.
    void SetRow(ROWCOL row, IMORBComparable* object, const std::string& text);
    // A picked object at the current row (the row last left when none is current).
    void AddPickedObject(IMORBComparable* object, const std::string& name);
    void RemoveRow(ROWCOL row);
    // The input row current, its editor open, highlighted.
    void SelectLastRow();
    // Every row in `colour` (grey while the owner is disabled, which also locks the cells).
    void SetRowsColour(COLORREF colour);

private:
    // The grid's read-only lock lifted for one write of our own.
    template <class Write>
    void WriteUnlocked(Write&& write);
    void SetRowObject(ROWCOL row, IMORBComparable* object);
    void SetRowAccepted(ROWCOL row, bool accepted);
    void SetRowInterior(ROWCOL row, COLORREF colour);
    void AppendEmptyRow();
    void HighlightRow(ROWCOL row);
    // The first row other than `skipRow` holding `name` with an object equal to `object`.
    bool IsObjectInList(IMORBComparable* object, const std::string& name, ROWCOL skipRow);
    void DeleteSelectedRows();
    void DeleteCurrentRow();

    CZQNameList* m_pOwner;  // not owned
    std::string m_strLastText;
    ROWCOL m_nLastRow = 1;
};
