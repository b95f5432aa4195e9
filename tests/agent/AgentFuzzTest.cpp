// Malformed blocks of every kind for every command: random bytes, texts without their NUL,
// records cut short, rows and columns far outside the grid. No crash, no read past the
// block, no hang.
#include <algorithm>
#include <chrono>
#include <random>

#include "AgentSupport.h"
#include "common/CWRAgentRequest.h"

using namespace agenttest;

namespace {

constexpr WPARAM kLastCommand = 61;
constexpr int kRoundsPerCommand = 24;

enum class Kind { Random, Unterminated, CutRecord, HugeCell, JustOutside };
constexpr Kind kKinds[] = {Kind::Random, Kind::Unterminated, Kind::CutRecord, Kind::HugeCell, Kind::JustOutside};

// A malformed block of `kind`, with `rows` and `cols` the grid's counts.
Bytes Malformed(Kind kind, std::mt19937& random, uint32_t rows, uint32_t cols) {
    Bytes block(CZQAgentClient::kBlockSize);
    std::uniform_int_distribution<int> byte(0, 255), nonzero(1, 255);
    switch (kind) {
    case Kind::Random:
        for (std::byte& b : block) b = std::byte(byte(random));
        break;
    case Kind::Unterminated:
        for (std::byte& b : block) b = std::byte(nonzero(random));
        break;
    case Kind::CutRecord:  // the NUL only after the set-value record, and at the block's last byte
        for (std::byte& b : block) b = std::byte(nonzero(random));
        block[3008] = std::byte{0};
        block.back() = std::byte{0};
        break;
    case Kind::HugeCell:
    case Kind::JustOutside: {
        const bool huge = kind == Kind::HugeCell;
        std::uniform_int_distribution<uint32_t> distant(0x80000000u, 0xFFFFFFFFu);
        const uint32_t row = huge ? distant(random) : rows + 1, col = huge ? distant(random) : cols + 1;
        const Bytes pair = random() % 2 ? Pair(row, 1) : Pair(1, col);
        for (std::byte& b : block) b = std::byte(nonzero(random));
        std::memcpy(block.data(), pair.data(), pair.size());
        break;
    }
    }
    return block;
}

// Commands whose malformed input always answers 0 and writes nothing for `kind`.
bool RefusedAlways(WPARAM command, Kind kind) {
    // These take no input, or take any point; the version writes whatever comes.
    constexpr WPARAM answered[] = {0, 3, 4, 9, 12, 16, 18, 59};
    switch (kind) {
    case Kind::Random: return false;
    case Kind::Unterminated:
    case Kind::CutRecord: return command == 1 || command == 5 || command == 11;
    case Kind::HugeCell:
    case Kind::JustOutside: return std::ranges::find(answered, command) == std::end(answered);
    }
    return false;
}

}  // namespace

class AgentFuzz : public AgentFixture {};

TEST_F(AgentFuzz, EveryCommandSurvivesMalformedBlocks) {
    std::mt19937 random(20260);
    for (WPARAM command = 0; command <= kLastCommand; ++command) {
        for (int round = 0; round < kRoundsPerCommand; ++round) {
            const Kind kind = kKinds[round % std::size(kKinds)];
            // A random file name would land anywhere: the dump sees only names without their NUL.
            if (command == 1 && kind != Kind::Unterminated) continue;
            const Bytes block = Malformed(kind, random, grid.GetRowCount(), grid.GetColCount());
            const auto start = std::chrono::steady_clock::now();
            LRESULT result = -2;
            ASSERT_TRUE(agent.Send(grid.GridWnd(), command, block, result)) << command;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << command;
            if (RefusedAlways(command, kind)) {
                EXPECT_EQ(result, 0) << command << " kind " << int(kind);
                EXPECT_EQ(Block(), block) << command << " kind " << int(kind);
            }
        }
    }
    // The grid is whole and still answers.
    EXPECT_EQ(Send(4), 1);
    EXPECT_EQ(agent.UInt(0), 3u);
    EXPECT_EQ(agent.UInt(1), 2u);
}

// The request reads nothing past its block: a block that ends where a no-access page begins.
TEST_F(AgentFuzz, NoReadPastTheBlock) {
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const size_t page = system.dwPageSize, blockPages = (CWRAgentRequest::kBlockSize + page - 1) / page;
    auto* base = static_cast<std::byte*>(::VirtualAlloc(nullptr, (blockPages + 1) * page, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_TRUE(base);
    DWORD old = 0;
    ASSERT_TRUE(::VirtualProtect(base + blockPages * page, page, PAGE_NOACCESS, &old));
    const CWRAgentRequest::Block block(base + blockPages * page - CWRAgentRequest::kBlockSize,
                                       CWRAgentRequest::kBlockSize);

    std::mt19937 random(4096);
    for (WPARAM command = 0; command <= kLastCommand; ++command) {
        if (command == 1) continue;  // a file name: below, unterminated only
        for (const Kind kind : kKinds) {
            const Bytes bytes = Malformed(kind, random, grid.GetRowCount(), grid.GetColCount());
            std::memcpy(block.data(), bytes.data(), bytes.size());
            CWRAgentRequest(block, &grid).Run(command);
        }
    }
    std::fill(block.begin(), block.end(), std::byte('a'));
    EXPECT_EQ(CWRAgentRequest(block, &grid).Run(1), 0);
    // The longest text that may be written back fills the block less its NUL.
    grid.GetParam()->SetLockReadOnly(FALSE);
    grid.SetValueRange(CGXRange(1, 1), std::string(5000, 'w'));
    std::memcpy(block.data(), Pair(1, 1).data(), 8);
    EXPECT_EQ(CWRAgentRequest(block, &grid).Run(6), 1);
    EXPECT_EQ(block[CWRAgentRequest::kBlockSize - 1], std::byte{0});
    EXPECT_EQ(block[CWRAgentRequest::kBlockSize - 2], std::byte('w'));
    ::VirtualFree(base, 0, MEM_RELEASE);
}
