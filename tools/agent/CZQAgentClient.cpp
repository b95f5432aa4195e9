/*
 * Carries one request at a time through a named block shared with the library. Send overwrites the
 * block with the input and waits for the window's reply; Int and Text then read the answer from
 * the same bytes, which last until the next Send clears them. IsReady must hold before the block
 * is touched.
 */
#include "CZQAgentClient.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr UINT kAnswerTimeoutMs = 10000;
}  // namespace

CZQAgentClient::CZQAgentClient() : m_nMessage(::RegisterWindowMessageA("WR_ST_SVC_MSG_STR")) {
    m_hMapping.reset(
        ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(kBlockSize), "ST2WR_IO_PARAM"));
    if (m_hMapping) m_pBlock.reset(::MapViewOfFile(m_hMapping.get(), FILE_MAP_WRITE, 0, 0, kBlockSize));
}

std::span<std::byte, CZQAgentClient::kBlockSize> CZQAgentClient::Block() const {
    return std::span<std::byte, kBlockSize>(static_cast<std::byte*>(m_pBlock.get()), kBlockSize);
}

bool CZQAgentClient::Send(HWND grid, WPARAM command, std::span<const std::byte> input, LRESULT& result) {
    const auto block = Block();
    std::ranges::fill(block, std::byte{0});
    std::memcpy(block.data(), input.data(), std::min(input.size(), kBlockSize));
    DWORD_PTR answer = 0;
    // The wait is limited to ten seconds; on failure `result` keeps its old value.
    if (!::SendMessageTimeoutA(grid, m_nMessage, command, 0, SMTO_NORMAL, kAnswerTimeoutMs, &answer)) return false;
    result = LRESULT(answer);
    return true;
}

int32_t CZQAgentClient::Int(size_t index) const {
    int32_t value = 0;
    // The index counts 4-byte values: Int(3) reads bytes 12 to 15, and 1023 is the last valid
    // index.
    std::memcpy(&value, Block().data() + 4 * index, sizeof value);
    return value;
}

std::string CZQAgentClient::Text() const {
    const auto block = Block();
    const auto end = std::ranges::find(block, std::byte{0});
    return std::string(reinterpret_cast<const char*>(block.data()), size_t(end - block.begin()));
}
