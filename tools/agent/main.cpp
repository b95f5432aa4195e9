// zqagent: drives a grid window of the library from outside its process.
//
//   zqagent find <window handle | window title>
//       prints the handle of every grid window ("GXWND") below that window, one a line
//   zqagent <grid handle> <command> [arguments]
//       sends one agent command and prints "result <n>", then its output, if any:
//       cell commands take a row and a column (9: x and y), 5 a row, a column and a text,
//       1 a file name, 11 a row number.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CZQAgentClient.h"

namespace {

enum class Input { None, Pair, Text, Record };
enum class Output { None, Text, Pair, Rect, Colour };
struct Layout {
    WPARAM command;
    Input input;
    Output output;
};
constexpr Layout kLayouts[] = {
    {0, Input::None, Output::Text},  {1, Input::Text, Output::None},  {2, Input::Pair, Output::None},
    {3, Input::None, Output::Pair},  {4, Input::None, Output::Pair},  {5, Input::Record, Output::None},
    {6, Input::Pair, Output::Text},  {7, Input::Pair, Output::Pair},  {9, Input::Pair, Output::Pair},
    {10, Input::Pair, Output::Text}, {11, Input::Text, Output::None}, {12, Input::None, Output::Text},
    {13, Input::Pair, Output::Rect}, {14, Input::Pair, Output::Text}, {15, Input::Pair, Output::Colour},
    {16, Input::None, Output::Pair}, {17, Input::Pair, Output::None}, {55, Input::Pair, Output::None},
    {59, Input::None, Output::Text},
};

Layout LayoutOf(WPARAM command) {
    for (const Layout& layout : kLayouts)
        if (layout.command == command) return layout;
    return {command, Input::None, Output::None};
}

HWND ParseWindow(const char* text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (end != text && *end == '\0') return HWND(uintptr_t(value));
    return ::FindWindowA(nullptr, text);
}

void AppendU32(std::vector<std::byte>& bytes, const char* number) {
    const uint32_t value = uint32_t(std::strtoll(number, nullptr, 0));
    const auto* p = reinterpret_cast<const std::byte*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

void AppendText(std::vector<std::byte>& bytes, const char* text) {
    const auto* p = reinterpret_cast<const std::byte*>(text);
    bytes.insert(bytes.end(), p, p + std::strlen(text) + 1);
}

// The request's input from the arguments after the command; false when some are missing.
bool BuildInput(Input kind, int argc, char** argv, std::vector<std::byte>& bytes) {
    const int needed = kind == Input::None ? 0 : kind == Input::Text ? 1 : kind == Input::Pair ? 2 : 3;
    if (argc < needed) return false;
    if (kind == Input::Pair || kind == Input::Record) {
        AppendU32(bytes, argv[0]);
        AppendU32(bytes, argv[1]);
    }
    if (kind == Input::Text) AppendText(bytes, argv[0]);
    if (kind == Input::Record) AppendText(bytes, argv[2]);
    return true;
}

void PrintOutput(Output kind, const CZQAgentClient& agent) {
    switch (kind) {
    case Output::None: break;
    case Output::Text: std::printf("%s\n", agent.Text().c_str()); break;
    case Output::Pair: std::printf("%d %d\n", agent.Int(0), agent.Int(1)); break;
    case Output::Rect: std::printf("%d %d %d %d\n", agent.Int(0), agent.Int(1), agent.Int(2), agent.Int(3)); break;
    case Output::Colour: std::printf("0x%06X\n", unsigned(agent.UInt(0))); break;
    }
}

BOOL CALLBACK PrintGrid(HWND wnd, LPARAM) {
    char name[16] = "";
    if (::GetClassNameA(wnd, name, sizeof name) && std::strcmp(name, "GXWND") == 0)
        std::printf("0x%llX\n", static_cast<unsigned long long>(uintptr_t(wnd)));
    return TRUE;
}

int Usage() {
    std::fprintf(stderr, "usage: zqagent find <window>\n       zqagent <grid window> <command> [arguments]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const bool find = std::strcmp(argv[1], "find") == 0;
    const HWND window = ParseWindow(find ? argv[2] : argv[1]);
    if (find) {
        if (!::IsWindow(window)) return 1;
        ::EnumChildWindows(window, PrintGrid, 0);
        return 0;
    }
    char* end = nullptr;
    const WPARAM command = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0') return Usage();
    const Layout layout = LayoutOf(command);
    std::vector<std::byte> input;
    if (!BuildInput(layout.input, argc - 3, argv + 3, input)) return Usage();

    CZQAgentClient agent;
    if (!agent.IsReady() || !::IsWindow(window)) {
        std::fprintf(stderr, "zqagent: no shared block or no such window\n");
        return 1;
    }
    LRESULT result = 0;
    if (!agent.Send(window, command, input, result)) {
        std::fprintf(stderr, "zqagent: the window did not answer\n");
        return 1;
    }
    std::printf("result %lld\n", static_cast<long long>(result));
    // The version is the one answer that comes with result 0.
    if (result != 0 || command == 59) PrintOutput(layout.output, agent);
    return 0;
}
