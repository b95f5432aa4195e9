#pragma once
// One request of the outside test-automation tool, run against one grid through the shared
// block. The block belongs to another process that may write it at any time: every read
// stays inside it and is taken once, every length, row and column is checked against the
// block and the grid, and a malformed request answers 0 and leaves the block as it was.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gridkit/GXTypes.h"

class CGXGridCore;

class CWRAgentRequest {
public:
    static constexpr size_t kBlockSize = 4096;
    using Block = std::span<std::byte, kBlockSize>;

    // `grid` may be null: only the version command answers then.
    CWRAgentRequest(Block block, CGXGridCore* grid) : m_block(block), m_pGrid(grid) {}

    // Runs `command`; answers its result, 0 for an unknown or malformed one.
    LRESULT Run(WPARAM command);

    // The grid as text, one line per row from the header row on, cells after column 0
    // separated by tabs (the form the dump command writes).
    static std::string DumpText(const CGXGridCore& grid);

private:
    struct Cell {
        ROWCOL row, col;
    };

    // Input.
    uint32_t ReadU32(size_t offset) const;
    // The NUL-terminated text at `offset` that ends within `limit` bytes; none when it does not.
    std::optional<std::string> ReadText(size_t offset, size_t limit) const;
    // The row and column at offsets 0 and 4 when they name a cell of the grid (headers included).
    std::optional<Cell> ReadCell() const;

    // Output.
    void WriteU32(size_t offset, uint32_t value);
    void WritePair(uint32_t first, uint32_t second);
    // Cut to the block less its NUL.
    void WriteText(std::string_view text);

    LRESULT DumpToFile();
    LRESULT CurrentCell();
    LRESULT SetValue();
    LRESULT CellCentre();
    LRESULT CellAtPoint();
    LRESULT ControlClass();
    LRESULT SelectRow();
    LRESULT FirstSelectedRow();
    LRESULT CellRect();
    LRESULT InteriorColour();
    LRESULT ActivateControl();

    Block m_block;
    CGXGridCore* m_pGrid;
};
