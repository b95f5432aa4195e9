#pragma once
// The tool's side of the agent protocol: the shared block (made here, or opened when the
// library made it first), a request written at its start, the registered message sent to
// a grid window, and the answer read back from the block.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/UniqueAny.h"

class CZQAgentClient {
public:
    static constexpr size_t kBlockSize = 4096;

    CZQAgentClient();
    bool IsReady() const { return m_pBlock.valid(); }

    // Clears the block, puts `input` at its start and sends `command` to `grid`.
    // False when the window did not answer in time.
    bool Send(HWND grid, WPARAM command, std::span<const std::byte> input, LRESULT& result);

    // The answer.
    int32_t Int(size_t index) const;
    uint32_t UInt(size_t index) const { return uint32_t(Int(index)); }
    std::string Text() const;
    std::span<const std::byte> Bytes() const { return Block(); }

private:
    std::span<std::byte, kBlockSize> Block() const;

    UINT m_nMessage;
    fw::UniqueHandle m_hMapping;
    fw::UniqueMapView m_pBlock;
};
