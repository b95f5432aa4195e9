// Every command through the real message and the shared block, against a grid window of the
// library's kind: what each reads and writes, and what a malformed request leaves alone.
#include <chrono>

#include "AgentSupport.h"

using namespace agenttest;

class AgentCommands : public AgentFixture {};

TEST_F(AgentCommands, VersionTabNameCountsAndValues) {
    EXPECT_EQ(Send(59), 0);
    EXPECT_EQ(agent.Text(), "7.0.0.8");

    grid.SetTabName("Welds");
    EXPECT_EQ(Send(0), 1);
    EXPECT_EQ(agent.Text(), "Welds");

    EXPECT_EQ(Send(4), 1);
    EXPECT_EQ(agent.UInt(0), 3u);
    EXPECT_EQ(agent.UInt(1), 2u);

    for (WPARAM command : {6, 14}) {
        EXPECT_EQ(Send(command, Pair(1, 1)), 1);
        EXPECT_EQ(agent.Text(), "Gun 1");
        EXPECT_EQ(Send(command, Pair(0, 1)), 1);
        EXPECT_EQ(agent.Text(), "Max Value");
    }
}

TEST_F(AgentCommands, SetValueWritesUnlessTheKitRefuses) {
    EXPECT_EQ(Send(5, Record(1, 2, "34")), 1);
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "34");
    // The lock is on: a read-only cell and a cell outside the grid are the kit's refusals.
    EXPECT_EQ(Send(5, Record(3, 1, "changed")), 0);
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "fixed");
    EXPECT_EQ(Send(5, Record(4, 1, "outside")), 0);
    EXPECT_EQ(grid.GetRowCount(), 3u);
}

TEST_F(AgentCommands, MovesAndReportsTheCurrentCell) {
    const Bytes untouched = Filled('x');
    EXPECT_EQ(Send(3, untouched), 0);  // no current cell yet
    EXPECT_EQ(Block(), untouched);

    EXPECT_EQ(Send(2, Pair(2, 2)), 1);
    EXPECT_EQ(Send(3), 1);
    EXPECT_EQ(agent.UInt(0), 2u);
    EXPECT_EQ(agent.UInt(1), 2u);
    // The kit refuses headers and cells outside the grid.
    EXPECT_EQ(Send(2, Pair(0, 1)), 0);
    EXPECT_EQ(Send(2, Pair(1, 3)), 0);
    EXPECT_EQ(Send(2, Pair(0xFFFFFFFF, 1)), 0);
}

TEST_F(AgentCommands, GeometryOfCells) {
    RECT window{};
    ::GetWindowRect(grid.GridWnd(), &window);
    EXPECT_EQ(Send(7, Pair(2, 1)), 1);
    EXPECT_EQ(agent.Int(0), window.left + grid.GetColWidth(0) + grid.GetColWidth(1) / 2);
    EXPECT_EQ(agent.Int(1), window.top + grid.GetRowHeight(0) + grid.GetRowHeight(1) + grid.GetRowHeight(2) / 2);

    const RECT cell = grid.CalcRectFromRowColExEx(2, 1);
    EXPECT_EQ(Send(13, Pair(2, 1)), 1);
    EXPECT_EQ(agent.Int(0), cell.left);
    EXPECT_EQ(agent.Int(1), cell.top);
    EXPECT_EQ(agent.Int(2), cell.right);
    EXPECT_EQ(agent.Int(3), cell.bottom);
    EXPECT_LT(cell.left, cell.right);

    // The cell under a client point; left of and above the grid (negative) is no cell.
    EXPECT_EQ(Send(9, Pair(uint32_t(cell.left + 2), uint32_t(cell.top + 2))), 1);
    EXPECT_EQ(agent.UInt(0), 2u);
    EXPECT_EQ(agent.UInt(1), 1u);
    EXPECT_EQ(Send(9, Pair(uint32_t(-5), uint32_t(-5))), 1);
    EXPECT_EQ(agent.UInt(0), GX_INVALID);
    EXPECT_EQ(agent.UInt(1), GX_INVALID);

    EXPECT_EQ(Send(16), 1);
    EXPECT_EQ(agent.UInt(0), 1u);
    EXPECT_EQ(agent.UInt(1), 1u);
    EXPECT_EQ(Send(17, Pair(3, 2)), 1);
}

TEST_F(AgentCommands, ControlClassesColoursAndActivation) {
    const struct {
        ROWCOL row, col;
        const char* name;
    } classes[] = {{1, 1, "CGXEditControl"}, {0, 1, "CGXStatic"}, {2, 2, "NotAvailable"}};
    for (const auto& c : classes) {
        const Bytes untouched = [&] {
            Bytes b = Filled('x');
            std::memcpy(b.data(), Pair(c.row, c.col).data(), 8);
            return b;
        }();
        EXPECT_EQ(Send(10, untouched), 1);
        EXPECT_EQ(agent.Text(), c.name);
        // NUL-padded to 64 bytes; the rest of the block is left alone.
        const Bytes block = Block();
        for (size_t i = std::strlen(c.name); i < 64; ++i) EXPECT_EQ(block[i], std::byte{0}) << i;
        EXPECT_EQ(block[64], std::byte('x'));
    }

    EXPECT_EQ(Send(15, Pair(2, 2)), 1);
    EXPECT_EQ(agent.UInt(0), RGB(1, 2, 3));

    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(Send(55, Pair(1, 1)), 1);
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_EQ(Send(55, Pair(1, 1)), 1);  // already active
}

TEST_F(AgentCommands, SelectsARowAndReportsTheFirstSelected) {
    EXPECT_EQ(Send(12), 1);
    EXPECT_EQ(agent.Text(), "#-1");
    EXPECT_EQ(Send(11, Text("2")), 1);
    EXPECT_TRUE(grid.IsSelectedRowCol(2, 1));
    EXPECT_TRUE(grid.IsSelectedRowCol(2, 2));
    EXPECT_EQ(Send(12), 1);
    EXPECT_EQ(agent.Text(), "#2");
    // Not a row of the grid, or not a number.
    for (const char* row : {"4", "-1", "2x", "", "99999999999"}) {
        EXPECT_EQ(Send(11, Text(row)), 0) << row;
    }
}

TEST_F(AgentCommands, DumpLandsWhereTheToolAsks) {
    const std::string path = TempPath("zq-agent-dump.txt");
    ::DeleteFileA(path.c_str());
    EXPECT_EQ(Send(1, Text(path)), 0);
    EXPECT_EQ(ReadAll(path), "Max_Value\t#2\r\nGun 1\t12\r\na_b\t\r\nfixed\ta b\r\n");
    // Emptied and written again.
    grid.SetRowCount(0);
    EXPECT_EQ(Send(1, Text(path)), 0);
    EXPECT_EQ(ReadAll(path), "Max_Value\t#2\r\n");
    ::DeleteFileA(path.c_str());

    EXPECT_EQ(Send(1, Text(TempPath("no-such-dir\\dump.txt"))), -1);
}

TEST_F(AgentCommands, UnknownCommandsDoNothing) {
    const Bytes untouched = Filled('x');
    for (WPARAM command : {8, 19, 54, 56, 58, 60, 1000}) {
        EXPECT_EQ(Send(command, untouched), 0) << command;
        EXPECT_EQ(Block(), untouched) << command;
    }
    EXPECT_EQ(Send(18, untouched), 1);
    EXPECT_EQ(Block(), untouched);
}

// ---------------------------------------------------------------- malformed requests

TEST_F(AgentCommands, AValueTextThatDoesNotEndInsideTheRecordIsRefused) {
    // 3000 bytes of text fill the record; its NUL would come only after it.
    Bytes request = Pair(1, 1);
    request.resize(CZQAgentClient::kBlockSize, std::byte('v'));
    request[3008] = std::byte{0};
    EXPECT_EQ(Send(5, request), 0);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "Gun 1");
    EXPECT_EQ(Block(), request);

    // The longest text that fits: 2999 bytes and its NUL.
    request[3007] = std::byte{0};
    EXPECT_EQ(Send(5, request), 1);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), std::string(2999, 'v'));
}

TEST_F(AgentCommands, UnterminatedInputTextsAreRefused) {
    const std::string path = TempPath("zq-agent-unterminated");
    Bytes request = Filled('a');
    std::memcpy(request.data(), path.data(), path.size());
    const size_t before = grid.GetParam()->GetRangeList()->GetCount();
    for (WPARAM command : {1, 11}) {
        EXPECT_EQ(Send(command, request), 0) << command;
        EXPECT_EQ(Block(), request) << command;
    }
    EXPECT_EQ(grid.GetParam()->GetRangeList()->GetCount(), before);

    // Row "1" followed by digits up to the end of the block, no NUL: not a row number either.
    Bytes digits(CZQAgentClient::kBlockSize, std::byte('0'));
    digits[0] = std::byte('1');
    EXPECT_EQ(Send(11, digits), 0);
}

TEST_F(AgentCommands, CellsOutsideTheGridAnswerZeroAtOnce) {
    const Bytes filler = Filled('x');
    const uint32_t rows = grid.GetRowCount(), cols = grid.GetColCount();
    const std::pair<uint32_t, uint32_t> outside[] = {
        {rows + 1, 1}, {1, cols + 1}, {0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFF0, 1}, {1, 0xFFFFFFF0}};
    for (WPARAM command : {6, 7, 10, 13, 14, 15, 17, 55}) {
        for (const auto& [row, col] : outside) {
            Bytes request = filler;
            std::memcpy(request.data(), Pair(row, col).data(), 8);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(Send(command, request), 0) << command << " " << row << "," << col;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << command;
            EXPECT_EQ(Block(), request) << command;
        }
    }
}
