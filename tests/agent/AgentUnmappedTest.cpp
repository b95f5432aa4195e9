// Before the shared block can be mapped the agent answers 0 to everything, the version
// included, and tries again with every message. Runs in a process of its own (ctest entry
// agent_unmapped), before anything in it has mapped the block.
#include <cstdlib>

#include "AgentSupport.h"
#include "common/CWRAgentSvc.h"

using namespace agenttest;

namespace {

LRESULT SendAgent(HWND grid, WPARAM command) { return ::SendMessageA(grid, CWRAgentSvc::Message(), command, 0); }

}  // namespace

class AgentUnmapped : public AgentGridFixture {
protected:
    void SetUp() override {
        if (!std::getenv("ZQ_AGENT_UNMAPPED")) GTEST_SKIP() << "runs as agent_unmapped only";
        // The name belongs to an object of another kind: no mapping of that name can be made.
        m_clash.reset(::CreateEventA(nullptr, TRUE, FALSE, CWRAgentSvc::kBlockName));
        ASSERT_TRUE(m_clash);
        AgentGridFixture::SetUp();
    }
    fw::UniqueHandle m_clash;
};

TEST_F(AgentUnmapped, AnswersNothingUntilTheBlockCanBeMapped) {
    EXPECT_FALSE(CZQAgentClient().IsReady());
    for (WPARAM command : {59, 4, 18}) EXPECT_EQ(SendAgent(grid.GridWnd(), command), 0) << command;
    EXPECT_FALSE(CWRAgentSvc::Instance().IsInitialised());

    m_clash.reset();

    // The name is free: the next message maps the block.
    CZQAgentClient tool;
    ASSERT_TRUE(tool.IsReady());
    LRESULT result = 0;
    ASSERT_TRUE(tool.Send(grid.GridWnd(), 4, {}, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(tool.UInt(0), 3u);
    EXPECT_EQ(tool.UInt(1), 2u);
    EXPECT_TRUE(CWRAgentSvc::Instance().IsInitialised());
    EXPECT_EQ(CWRAgentSvc::PathSeparator(), ";");
}
