#pragma once
// A grid window of the library's kind (the shared grid-window base) in a top-level window,
// the tool's side of the shared block, and requests built as the tool builds them.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "CZQAgentClient.h"
#include "common/CZQControlGridWnd.h"
#include "framework/UniqueAny.h"
#include "gridkit/CGXGridWnd.h"
#include "gridkit/GXKit.h"

namespace agenttest {

using Bytes = std::vector<std::byte>;

inline void Append(Bytes& bytes, const void* data, size_t size) {
    const auto* p = static_cast<const std::byte*>(data);
    bytes.insert(bytes.end(), p, p + size);
}
inline Bytes Pair(uint32_t first, uint32_t second) {
    Bytes bytes;
    Append(bytes, &first, 4);
    Append(bytes, &second, 4);
    return bytes;
}
inline Bytes Text(const std::string& text) {
    Bytes bytes;
    Append(bytes, text.c_str(), text.size() + 1);
    return bytes;
}
inline Bytes Record(uint32_t row, uint32_t col, const std::string& text) {
    Bytes bytes = Pair(row, col);
    Append(bytes, text.c_str(), text.size() + 1);
    return bytes;
}
// A whole block of one byte, no NUL anywhere.
inline Bytes Filled(char c) { return Bytes(CZQAgentClient::kBlockSize, std::byte(c)); }

// A file of that name in the temporary directory.
inline std::string TempPath(const char* name) {
    char dir[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A control without a class name of its own.
class NamelessControl : public CGXControl {
public:
    using CGXControl::CGXControl;
};

class AgentGrid : public CZQControlGridWnd<CGXGridWnd> {};

inline constexpr WORD kNamelessControl = 900;

// Three rows and two columns under headers "Max Value" and an empty one; cell (3,1) is
// read-only; cell (2,2) has a nameless control.
class AgentGridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GXInit(::GetModuleHandleA(nullptr)));
        m_top.reset(::CreateWindowExA(0, "STATIC", "agent test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 500, 300,
                                      nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
        ASSERT_TRUE(m_top);
        const RECT where{10, 10, 410, 210};
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, where, m_top.get(), 201));
        grid.Initialize();
        grid.RegisterControl(kNamelessControl, new NamelessControl(&grid));
        grid.SetRowCount(3);
        grid.SetColCount(2);
        grid.GetParam()->SetLockReadOnly(FALSE);
        grid.SetValueRange(CGXRange(0, 1), "Max Value");
        grid.SetValueRange(CGXRange(1, 1), "Gun 1");
        grid.SetValueRange(CGXRange(1, 2), "12");
        grid.SetValueRange(CGXRange(2, 1), "a\nb");
        grid.SetValueRange(CGXRange(3, 2), "a b");
        grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(kNamelessControl).SetInterior(RGB(1, 2, 3)));
        grid.SetStyleRange(CGXRange(3, 1), CGXStyle().SetValue("fixed").SetReadOnly(TRUE));
        grid.GetParam()->SetLockReadOnly(TRUE);
    }
    void TearDown() override { m_top.reset(); }

    AgentGrid grid;

private:
    fw::UniqueWindow m_top;
};

// The grid and the tool's side of the shared block.
class AgentFixture : public AgentGridFixture {
protected:
    void SetUp() override {
        AgentGridFixture::SetUp();
        ASSERT_TRUE(agent.IsReady());
    }

    LRESULT Send(WPARAM command, const Bytes& input = {}) {
        LRESULT result = 0;
        EXPECT_TRUE(agent.Send(grid.GridWnd(), command, input, result));
        return result;
    }
    // The block as it stands.
    Bytes Block() const {
        const auto block = agent.Bytes();
        return Bytes(block.begin(), block.end());
    }

    CZQAgentClient agent;
};

}  // namespace agenttest
