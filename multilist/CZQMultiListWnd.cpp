#include "multilist/CZQMultiListWnd.h"

#include "multilist/CZQMultiListWndOwner.h"

CZQMultiListWnd::CZQMultiListWnd(CZQMultiListWndOwner* owner) : m_pOwner(owner), m_objectIds(500) {
    m_disabledColumns.reserve(64);
    m_cellUtilities.SetGrid(this);
}

CZQMultiListWnd::~CZQMultiListWnd() = default;

void CZQMultiListWnd::InitializeGrid() { Initialize(); }
bool CZQMultiListWnd::Init(IZQMultiListDescription*) { return false; }
void CZQMultiListWnd::LayoutColumns() {}
bool CZQMultiListWnd::AppendObjects(IMORBComparableCollection*) { return false; }
bool CZQMultiListWnd::SetRowObject(ROWCOL, IMORBComparable*, const std::string&) { return false; }
bool CZQMultiListWnd::ReplaceCurrentRowObject(IMORBComparable*, const std::string&) { return false; }
void CZQMultiListWnd::DeleteRow(ROWCOL) {}
bool CZQMultiListWnd::MoveToNewRow() { return false; }
ROWCOL CZQMultiListWnd::GetItemsCount() const { return GetRowCount() ? GetRowCount() - 1 : 0; }
ROWCOL CZQMultiListWnd::GetObjectColumn() const { return m_bHasObjectColumn ? m_nObjectColumn : GX_INVALID; }
bool CZQMultiListWnd::GetColumnType(ROWCOL, tColumnType*) const { return false; }
fw::ComPtr<IMORBComparable> CZQMultiListWnd::GetRowObject(ROWCOL) const { return {}; }
bool CZQMultiListWnd::GetTextValue(ROWCOL, ROWCOL, std::string&) { return false; }
bool CZQMultiListWnd::GetTextValue(ROWCOL, ROWCOL, BSTR*) { return false; }
bool CZQMultiListWnd::GetCheckBoxValue(ROWCOL, ROWCOL, long*) { return false; }
bool CZQMultiListWnd::GetCoordinateValue(ROWCOL, ROWCOL, double*) { return false; }
bool CZQMultiListWnd::SetTextValue(ROWCOL, ROWCOL, const std::string&) { return false; }
bool CZQMultiListWnd::SetTextValue(ROWCOL, ROWCOL, BSTR) { return false; }
bool CZQMultiListWnd::SetBitmapValue(ROWCOL, ROWCOL, int) { return false; }
bool CZQMultiListWnd::SetCheckBoxValue(ROWCOL, ROWCOL, long) { return false; }
bool CZQMultiListWnd::SetCoordinateValue(ROWCOL, ROWCOL, double) { return false; }
void CZQMultiListWnd::SetValue(double, ROWCOL, ROWCOL) {}
bool CZQMultiListWnd::SetCellBitmap(ROWCOL, ROWCOL, IPicture*) { return false; }
void CZQMultiListWnd::SetCellDisabled(long, long) {}
void CZQMultiListWnd::SetCellReadOnly(long, long) {}
void CZQMultiListWnd::SetCellReadWrite(long, long) {}
bool CZQMultiListWnd::IsCellValidNumber(ROWCOL, ROWCOL) { return false; }
void CZQMultiListWnd::EnableColumn(ROWCOL, bool) {}
void CZQMultiListWnd::EnableAllCells(bool) {}
void CZQMultiListWnd::SetRowsColor(COLORREF) {}
void CZQMultiListWnd::RestoreRowColor(ROWCOL) {}
bool CZQMultiListWnd::HighlightObjectCell(ROWCOL) { return true; }
void CZQMultiListWnd::MarkObjectCellInvalid(ROWCOL) {}
void CZQMultiListWnd::EnableMultiSelection(long enable) { m_bMultiSelection = enable != 0; }
void CZQMultiListWnd::EnableCellTips() {}
bool CZQMultiListWnd::IsRowValid(ROWCOL) const { return false; }
void CZQMultiListWnd::SetRowValid(ROWCOL, bool) {}
void CZQMultiListWnd::SetRowObjectAttribute(ROWCOL, IMORBComparable*) {}
bool CZQMultiListWnd::ValidateName(BSTR, BSTR*) { return true; }
bool CZQMultiListWnd::ValidateName(const std::string&, std::string&) { return true; }
bool CZQMultiListWnd::ValidateObject(IMORBComparable*, std::string&) { return true; }
bool CZQMultiListWnd::ValidateRowObject(ROWCOL, std::string&) { return true; }
bool CZQMultiListWnd::ValidateAllRows(std::string&) { return true; }
void CZQMultiListWnd::ValidateRowAndShowError(ROWCOL) {}
void CZQMultiListWnd::ValidateListAndShowError() {}
void CZQMultiListWnd::AddObjectId(IMORBComparable*) {}
void CZQMultiListWnd::RemoveObjectId(IMORBComparable*) {}
bool CZQMultiListWnd::IsObjectInList(IMORBComparable*) { return false; }
void CZQMultiListWnd::ClearSelection() {}
bool CZQMultiListWnd::SelectObjectRow(IMORBComparable*) { return false; }
void CZQMultiListWnd::SelectRow(ROWCOL, ROWCOL, bool) {}
void CZQMultiListWnd::MoveRowSelection(int, bool) {}
std::vector<ROWCOL> CZQMultiListWnd::GetSelectedRowList() const { return {}; }
void CZQMultiListWnd::ToggleCheckBox(ROWCOL, ROWCOL) {}
bool CZQMultiListWnd::IsCurrentTextChanged() { return false; }
BOOL CZQMultiListWnd::ProcessKeys(HWND sender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    return CZQGridBase::ProcessKeys(sender, nMessage, nChar, nRepCnt, nFlags);
}
void CZQMultiListWnd::OnModifyCell(ROWCOL, ROWCOL) {}
BOOL CZQMultiListWnd::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CZQMultiListWnd::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
void CZQMultiListWnd::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
BOOL CZQMultiListWnd::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) { return TRUE; }
BOOL CZQMultiListWnd::OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, POINT) { return TRUE; }
void CZQMultiListWnd::OnChangedSelection(const CGXRange*, BOOL, BOOL) {}
bool CZQMultiListWnd::ProcessWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return CZQControlGridWnd<CZQGridBase>::ProcessWindowMessage(msg, wParam, lParam, result);
}
void CZQMultiListWnd::OnLButtonDown(UINT, POINT) {}
void CZQMultiListWnd::SelectClickedRow(POINT) {}
BOOL CZQMultiListWnd::DeleteRowByKey(HWND, UINT, UINT, UINT, UINT) { return FALSE; }
bool CZQMultiListWnd::AddNewRow() { return false; }
void CZQMultiListWnd::InitRowCells(ROWCOL) {}
void CZQMultiListWnd::SetHeaderTitles() {}
fw::ComPtr<IZQColumnParams> CZQMultiListWnd::ColumnParams(ROWCOL) const { return {}; }
bool CZQMultiListWnd::AppearanceToPart(const ApiId&, ApiId&) const { return false; }
bool CZQMultiListWnd::ListedId(IMORBComparable*, ApiId&) const { return false; }
void CZQMultiListWnd::SetOwnInterior(ROWCOL, ROWCOL, COLORREF) {}
void CZQMultiListWnd::ClearOwnInteriors() {}
bool CZQMultiListWnd::IsInList(ROWCOL, ROWCOL) const { return false; }
