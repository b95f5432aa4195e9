/*
 * Carries out one command of the automation tool against a grid, with the same block holding input
 * and output. Run() picks the handler by number; ReadText() and ReadCell() give an empty optional
 * for malformed input, and answers are written from offset 0, over that input, so it has to be
 * read before the first write. The result is usually 1 for done and 0 for refused, but the
 * version, dump, move and set-value commands differ.
 */
#include "common/CWRAgentRequest.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "framework/UniqueAny.h"
#include "gridkit/CGXGridCore.h"

namespace {

constexpr char kVersionText[] = "7.0.0.8";
constexpr char kNoClassName[] = "NotAvailable";
constexpr size_t kClassNameSize = 64;
// The set-value record: row, column, then the text, which must end within the first 3008 bytes.
constexpr size_t kValueTextOffset = 8;
constexpr size_t kValueRecordSize = 3008;
constexpr UINT kMoveFlags = GX_SCROLLINVIEW | GX_INVALIDATE;

// The tool sends these numbers, so they cannot be renumbered on this side alone. A number missing
// here, such as 8, falls to the default case of Run() and answers 0.
enum Command : WPARAM {
    kTabName = 0,
    kDump = 1,
    kMoveTo = 2,
    kCurrentCell = 3,
    kCounts = 4,
    kSetValue = 5,
    kValue = 6,
    kCellCentre = 7,
    kCellAtPoint = 9,
    kControlClass = 10,
    kSelectRow = 11,
    kFirstSelectedRow = 12,
    kCellRect = 13,
    kValueAgain = 14,
    kInteriorColour = 15,
    kTopLeft = 16,
    kScrollTo = 17,
    kNothing = 18,
    kActivate = 55,
    kVersion = 59,
};

// A cell's text in the dump: line feeds (and, in the header row, blanks) become "_".
std::string DumpCell(std::string text, bool header) {
    std::ranges::replace(text, '\n', '_');
    if (header) std::ranges::replace(text, ' ', '_');
    return text;
}

}  // namespace

// ---------------------------------------------------------------- block access

uint32_t CWRAgentRequest::ReadU32(size_t offset) const {
    uint32_t value = 0;
    std::memcpy(&value, m_block.data() + offset, sizeof value);
    return value;
}

std::optional<std::string> CWRAgentRequest::ReadText(size_t offset, size_t limit) const {
    // The smaller of the two lengths keeps the span inside the block. For the set-value text,
    // offset 8 and limit 3000 allow at most 2999 characters and their NUL.
    const auto field = m_block.subspan(offset, std::min(limit, kBlockSize - offset));
    const auto end = std::ranges::find(field, std::byte{0});
    if (end == field.end()) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(field.data()), size_t(end - field.begin()));
}

std::optional<CWRAgentRequest::Cell> CWRAgentRequest::ReadCell() const {
    const Cell cell{ReadU32(0), ReadU32(4)};
    // The counts are themselves valid indexes, hence > and not >=: with 10 rows, 10 passes and 11
    // is refused. A negative number from the tool arrives as a huge unsigned one and is refused
    // too.
    if (cell.row > m_pGrid->GetRowCount() || cell.col > m_pGrid->GetColCount()) return std::nullopt;
    return cell;
}

void CWRAgentRequest::WriteU32(size_t offset, uint32_t value) {
    std::memcpy(m_block.data() + offset, &value, sizeof value);
}

void CWRAgentRequest::WritePair(uint32_t first, uint32_t second) {
    WriteU32(0, first);
    WriteU32(4, second);
}

void CWRAgentRequest::WriteText(std::string_view text) {
    // One byte is held back for the NUL, so 4095 characters fit. Bytes after the NUL keep what
    // they held.
    const size_t n = std::min(text.size(), kBlockSize - 1);
    std::memcpy(m_block.data(), text.data(), n);
    m_block[n] = std::byte{0};
}

// ---------------------------------------------------------------- commands

LRESULT CWRAgentRequest::Run(WPARAM command) {
    // Answered ahead of the null check because it needs no grid. Its result is 0, the same as a
    // refusal, so only the block's text shows the answer.
    if (command == kVersion) {
        WriteText(kVersionText);
        return 0;
    }
    if (!m_pGrid) return 0;
    CGXGridCore& grid = *m_pGrid;
    switch (command) {
    case kTabName: WriteText(grid.GetTabName()); return 1;
    case kDump: return DumpToFile();
    case kMoveTo: return grid.SetCurrentCell(ReadU32(0), ReadU32(4), kMoveFlags);
    case kCurrentCell: return CurrentCell();
    case kCounts: WritePair(grid.GetRowCount(), grid.GetColCount()); return 1;
    case kSetValue: return SetValue();
    case kValue:
    case kValueAgain: {
        const auto cell = ReadCell();
        if (!cell) return 0;
        WriteText(grid.GetValueRowCol(cell->row, cell->col));
        return 1;
    }
    case kCellCentre: return CellCentre();
    case kCellAtPoint: return CellAtPoint();
    case kControlClass: return ControlClass();
    case kSelectRow: return SelectRow();
    case kFirstSelectedRow: return FirstSelectedRow();
    case kCellRect: return CellRect();
    case kInteriorColour: return InteriorColour();
    case kTopLeft: WritePair(grid.GetTopRow(), grid.GetLeftCol()); return 1;
    case kScrollTo: {
        const auto cell = ReadCell();
        if (!cell) return 0;
        grid.ScrollCellInView(cell->row, cell->col, GX_SMART, FALSE);
        return 1;
    }
    case kNothing: return 1;
    case kActivate: return ActivateControl();
    default: return 0;
    }
}

std::string CWRAgentRequest::DumpText(const CGXGridCore& grid) {
    std::string text;
    const ROWCOL cols = grid.GetColCount();
    for (ROWCOL row = 0; row <= grid.GetRowCount(); ++row) {
        for (ROWCOL col = 1; col <= cols; ++col) {
            const std::string value = grid.GetValueRowCol(row, col);
            // An empty header cell gets its column number as a name, such as "#3"; empty cells in
            // later rows stay empty.
            text += row == 0 && value.empty() ? "#" + std::to_string(col) : DumpCell(value, row == 0);
            text += col == cols ? "\r\n" : "\t";
        }
    }
    return text;
}

// Answers 0 both for a written file and for a path without a NUL, and -1 when the file cannot be
// created or fully written.
LRESULT CWRAgentRequest::DumpToFile() {
    const auto path = ReadText(0, kBlockSize - 1);
    if (!path) return 0;
    const std::string text = DumpText(*m_pGrid);
    fw::UniqueFile file(
        ::CreateFileA(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return -1;
    DWORD written = 0;
    if (!::WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr) || written != text.size())
        return -1;
    return 0;
}

LRESULT CWRAgentRequest::CurrentCell() {
    ROWCOL row = 0, col = 0;
    if (!m_pGrid->GetCurrentCell(row, col)) return 0;
    WritePair(row, col);
    return 1;
}

LRESULT CWRAgentRequest::SetValue() {
    const auto text = ReadText(kValueTextOffset, kValueRecordSize - kValueTextOffset);
    if (!text) return 0;
    return m_pGrid->SetValueRange(CGXRange(ReadU32(0), ReadU32(4)), *text, gxOverride, GX_SMART);
}

LRESULT CWRAgentRequest::CellCentre() {
    const auto cell = ReadCell();
    RECT window{};
    if (!cell || !::GetWindowRect(m_pGrid->GridWnd(), &window)) return 0;
    // Bounded by the grid's own size: the row and column were checked above.
    long long x = window.left, y = window.top;
    // Adds up what lies before the cell, then half the cell itself. With the window's left edge at
    // 100 and columns 0 to 2 being 30, 80 and 60 wide, column 2 gives 100 + 30 + 80 + 30 = 240.
    for (ROWCOL col = 0; col < cell->col; ++col) x += m_pGrid->GetColWidth(col);
    for (ROWCOL row = 0; row < cell->row; ++row) y += m_pGrid->GetRowHeight(row);
    x += m_pGrid->GetColWidth(cell->col) / 2;
    y += m_pGrid->GetRowHeight(cell->row) / 2;
    WritePair(uint32_t(int32_t(x)), uint32_t(int32_t(y)));
    return 1;
}

LRESULT CWRAgentRequest::CellAtPoint() {
    // Client coordinates: left of or above the grid they are negative.
    const POINT pt{int32_t(ReadU32(0)), int32_t(ReadU32(4))};
    WritePair(m_pGrid->GetRow(m_pGrid->CalcClientRowFromPt(pt)), m_pGrid->GetCol(m_pGrid->CalcClientColFromPt(pt)));
    return 1;
}

LRESULT CWRAgentRequest::ControlClass() {
    const auto cell = ReadCell();
    if (!cell) return 0;
    const CGXControl* control = m_pGrid->GetControl(cell->row, cell->col);
    const char* name = control ? control->GetControlClass() : nullptr;
    // A cell without a control and a control without a class name give the same text. Its 12
    // characters are followed by 52 zero bytes, so nothing older remains in the field.
    const std::string_view text = name ? name : kNoClassName;
    // NUL-padded; the name keeps a NUL of its own within the 64 bytes.
    const size_t n = std::min(text.size(), kClassNameSize - 1);
    std::memcpy(m_block.data(), text.data(), n);
    std::memset(m_block.data() + n, 0, kClassNameSize - n);
    return 1;
}

LRESULT CWRAgentRequest::SelectRow() {
    const auto text = ReadText(0, kBlockSize - 1);
    if (!text || text->empty()) return 0;
    ROWCOL row = 0;
    const char* end = text->data() + text->size();
    // The row comes as decimal text, not as a binary number, and must be digits to the end: "12"
    // is taken, while "12x", " 12" and a number too large for ROWCOL answer 0.
    if (auto [at, error] = std::from_chars(text->data(), end, row); error != std::errc{} || at != end) return 0;
    if (row > m_pGrid->GetRowCount()) return 0;
    m_pGrid->SelectRange(CGXRange(row, 1, row, m_pGrid->GetColCount()), TRUE, TRUE);
    return 1;
}

LRESULT CWRAgentRequest::FirstSelectedRow() {
    CRowColArray starts, ends;
    // No selection is sent as "#-1"; the 64-bit type holds that -1 beside the unsigned row
    // numbers.
    long long row = -1;
    if (m_pGrid->GetSelectedRows(starts, ends, FALSE, TRUE) && !starts.empty()) row = starts.front();
    WriteText("#" + std::to_string(row));
    return 1;
}

LRESULT CWRAgentRequest::CellRect() {
    const auto cell = ReadCell();
    if (!cell) return 0;
    const RECT rect = m_pGrid->CalcRectFromRowColExEx(cell->row, cell->col);
    for (size_t i = 0; const LONG edge : {rect.left, rect.top, rect.right, rect.bottom})
        WriteU32(4 * i++, uint32_t(int32_t(edge)));
    return 1;
}

LRESULT CWRAgentRequest::InteriorColour() {
    const auto cell = ReadCell();
    if (!cell) return 0;
    WriteU32(0, m_pGrid->LookupStyleRowCol(cell->row, cell->col).GetInterior().GetColor());
    return 1;
}

LRESULT CWRAgentRequest::ActivateControl() {
    const auto cell = ReadCell();
    CGXControl* control = cell ? m_pGrid->GetControl(cell->row, cell->col) : nullptr;
    if (!control) return 0;
    // OnStartEditing() is asked only when the control is not active yet. A control that declines
    // still answers 1, so 1 means that the cell has a control, not that it is now active.
    if (control->IsActive() || !control->OnStartEditing()) return 1;
    control->SetActive(TRUE);
    control->Refresh();
    return 1;
}
