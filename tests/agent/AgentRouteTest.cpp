// The library's controls, made by the DLL in a real container: the grid window of each
// answers the agent through the one route of the shared grid-window base.
#include <memory>

#include "../host/HostTestScene.h"
#include "AgentSupport.h"
#include "AxHost.h"

using namespace agenttest;

namespace {

// The name only labels a failure through SCOPED_TRACE; the clsid alone decides what AxHost
// creates.
struct HostedControl {
    const char* name;
    const wchar_t* clsid;
};
constexpr HostedControl kControls[] = {
    {"name edit", L"{8A9AE88E-D136-11D2-9502-00104B1615FE}"},
    {"name combo", L"{1959D115-D084-11D2-9501-00104B1615FE}"},
    {"operation-name combo", L"{9360A7EC-0EDE-432E-BDB2-5BC2D5E92ACF}"},
    {"name list", L"{8450365B-FF17-11D3-A40F-00D0B716A910}"},
    {"one-value vector grid", L"{3F2BAD91-C4FB-11D2-94FF-00104B1615FE}"},
    {"three-value vector grid", L"{3F2BAD94-C4FB-11D2-94FF-00104B1615FE}"},
    {"frame combo", L"{DB53B25B-A8B9-11D3-A492-00104B17FDD6}"},
    {"frame edit", L"{10306269-0FB4-11D4-A4B7-00104B17FDD6}"},
    {"multi-list", L"{22FF78E1-42A3-429C-89B8-F482DC36FE38}"},
};

// EnumChildWindows callback: `out` carries the address of the caller's vector. A class name longer
// than the buffer comes back cut to 15 characters, so it cannot match by accident. Returning TRUE
// keeps the enumeration going, so a control with several grids yields them all.
BOOL CALLBACK CollectGrid(HWND wnd, LPARAM out) {
    char name[16] = "";
    if (::GetClassNameA(wnd, name, sizeof name) && std::strcmp(name, "GXWND") == 0)
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(wnd);
    return TRUE;
}

}  // namespace

class AgentRoute : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }
    CZQAgentClient agent;
};

TEST_F(AgentRoute, EveryControlsGridWindowAnswers) {
    ASSERT_TRUE(agent.IsReady());
    for (const HostedControl& control : kControls) {
        SCOPED_TRACE(control.name);
        AxHost host(control.clsid);
        ASSERT_EQ(host.created, S_OK);
        std::vector<HWND> grids;
        ::EnumChildWindows(host.frame.get(), CollectGrid, LPARAM(&grids));
        // Without this check a control with no grid window would pass, since the loop below would
        // have nothing to test.
        ASSERT_FALSE(grids.empty());
        for (HWND grid : grids) {
            LRESULT result = 0;
            ASSERT_TRUE(agent.Send(grid, 4, {}, result));
            EXPECT_EQ(result, 1);
            // Command 10 below asks for cell (1,1), which exists only with at least one row and
            // one column; for a cell outside the grid the answer is 0, not 1.
            if (agent.UInt(0) == 0 || agent.UInt(1) == 0) continue;  // a grid not in use yet
            ASSERT_TRUE(agent.Send(grid, 10, Pair(1, 1), result));
            EXPECT_EQ(result, 1);
            EXPECT_NE(agent.Text(), "");
        }
    }
}
