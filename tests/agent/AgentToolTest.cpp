// The outside tool (zqagent.exe) in a process of its own finds the grid windows, writes
// its requests into the shared block, sends the message and prints what comes back.
#include <algorithm>
#include <cstdio>

#include "../host/HostTestScene.h"
#include "AgentSupport.h"
#include "AxHost.h"
#include "support/PumpMessages.h"

using namespace agenttest;

namespace {

// The tests compare this text with what the tool prints, so the form matters: uppercase digits
// after 0x, no leading zeros.
std::string Hex(HWND wnd) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(uintptr_t(wnd)));
    return text;
}

// Runs the tool with `arguments`, answering its messages meanwhile; its output without CRs.
std::string RunTool(const std::string& arguments) {
    // ZQ_BUILD names the build directory; without it the tool is looked for below the current
    // directory.
    const char* build = std::getenv("ZQ_BUILD");
    const std::string exe = std::string(build ? build : ".") + "\\tools\\agent\\zqagent.exe";
    const std::string outPath = TempPath("zq-agent-tool-out.txt");
    // The child can write to this file only if the handle is inheritable and CreateProcessA is
    // also told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    fw::UniqueFile out(::CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    // Failures come back as text in place of the output, so the caller's comparison fails and
    // shows the reason.
    if (!out) return "no output file";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out.get();
    startup.hStdError = out.get();
    PROCESS_INFORMATION info{};
    // The quoted path becomes the tool's argv[0], so a path with spaces stays whole and the
    // arguments start at argv[1].
    std::string command = "\"" + exe + "\" " + arguments;
    if (!::CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return "tool not started";
    fw::UniqueHandle process(info.hProcess), thread(info.hThread);
    const DWORD deadline = ::GetTickCount() + 30000;
    // The grid window belongs to this thread, and a message sent from the tool's process waits
    // until this thread handles it. A plain wait on the process would leave both sides waiting for
    // each other. The 200 ms timeout lets the deadline be checked even when no message arrives.
    while (::MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 200, QS_ALLINPUT) != WAIT_OBJECT_0) {
        zqtest::PumpMessages();
        if (::GetTickCount() > deadline) {
            ::TerminateProcess(info.hProcess, 1);
            return "tool hung";
        }
    }
    // The file was opened without delete sharing, so DeleteFileA below would fail while this
    // handle is open.
    out.reset();
    std::string text = ReadAll(outPath);
    std::erase(text, '\r');
    ::DeleteFileA(outPath.c_str());
    return text;
}

}  // namespace

class AgentTool : public AgentFixture {
protected:
    std::string Run(const std::string& arguments) { return RunTool(Hex(grid.GridWnd()) + " " + arguments); }
};

TEST_F(AgentTool, FindsTheGridWindowOfAForm) {
    EXPECT_EQ(RunTool("find " + Hex(::GetParent(grid.GridWnd()))), Hex(grid.GridWnd()) + "\n");
    EXPECT_EQ(RunTool("find \"agent test\""), Hex(grid.GridWnd()) + "\n");
}

TEST_F(AgentTool, ReadsValuesGeometryAndStyles) {
    EXPECT_EQ(Run("59"), "result 0\n7.0.0.8\n");
    EXPECT_EQ(Run("4"), "result 1\n3 2\n");
    EXPECT_EQ(Run("6 1 1"), "result 1\nGun 1\n");
    EXPECT_EQ(Run("10 1 1"), "result 1\nCGXEditControl\n");
    // A COLORREF keeps red in its lowest byte: RGB(1, 2, 3) is 1 + (2 << 8) + (3 << 16), printed
    // as 0x030201.
    EXPECT_EQ(Run("15 2 2"), "result 1\n0x030201\n");
    const RECT cell = grid.CalcRectFromRowColExEx(1, 2);
    EXPECT_EQ(Run("13 1 2"), "result 1\n" + std::to_string(cell.left) + " " + std::to_string(cell.top) + " " +
                                 std::to_string(cell.right) + " " + std::to_string(cell.bottom) + "\n");
    // One pixel in from the corner, so the point lies inside cell (1,2) and not on its edge.
    EXPECT_EQ(Run("9 " + std::to_string(cell.left + 1) + " " + std::to_string(cell.top + 1)), "result 1\n1 2\n");
}

TEST_F(AgentTool, DrivesTheGrid) {
    EXPECT_EQ(Run("5 1 2 \"a value\""), "result 1\n");
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "a value");
    EXPECT_EQ(Run("2 2 1"), "result 1\n");
    // Reads back the current cell set by command 2 just above; command 12 does the same for the
    // row selected by 11.
    EXPECT_EQ(Run("3"), "result 1\n2 1\n");
    EXPECT_EQ(Run("11 3"), "result 1\n");
    EXPECT_EQ(Run("12"), "result 1\n#3\n");
    EXPECT_EQ(Run("7 4 1"), "result 0\n");  // no such row
}

TEST_F(AgentTool, DumpLandsWhereTheToolAsks) {
    const std::string path = TempPath("zq-agent-tool-dump.txt");
    ::DeleteFileA(path.c_str());
    EXPECT_EQ(Run("1 \"" + path + "\""), "result 0\n");
    // The first line holds the headers, with the blank in "Max Value" turned into an underscore
    // and the empty header written as its column number, #2. The line break in "a\nb" also becomes
    // an underscore, while the blank in the body cell "a b" stays.
    EXPECT_EQ(ReadAll(path), "Max_Value\t#2\r\nGun 1\t12\r\na_b\t\r\nfixed\ta b\r\n");
    ::DeleteFileA(path.c_str());
}

TEST(AgentToolOnAControl, ReadsTheNameEditOfAContainer) {
    ::OleInitialize(nullptr);
    std::string error;
    ASSERT_TRUE(hostsimLoadScene(WeldCellPath(), error)) << error;
    AxHost host(L"{8A9AE88E-D136-11D2-9502-00104B1615FE}");
    ASSERT_EQ(host.created, S_OK);
    const std::string found = RunTool("find " + Hex(host.frame.get()));
    ASSERT_FALSE(found.empty());
    // Keeps the first line only, a handle in the form the tool takes back as its first argument.
    const std::string grid = found.substr(0, found.find('\n'));
    EXPECT_EQ(RunTool(grid + " 4"), "result 1\n1 1\n");
    EXPECT_EQ(RunTool(grid + " 10 1 1"), "result 1\nCGXEditControl\n");
}
