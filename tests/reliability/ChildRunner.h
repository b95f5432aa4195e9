#pragma once
// Runs one sweep child (reliability_child.exe beside the test) and reads what it printed;
// a crash is named by the call that was under way and the faulting module's source line,
// a child that does not end in time by the call it was in.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace reliability {

struct ChildResult {
    DWORD exitCode = 0;
    DWORD startError = 0;  // why the child could not be started
    bool crashed = false;
    bool hung = false;
    std::string call;    // "class | member | argument set" under way at a crash or a hang
    DWORD code = 0;      // the exception
    std::string module;  // the faulting module
    std::string where;   // its function and source line, where its debug information tells
    // The first frame in the library (or in the sweep itself) when the fault is deeper, in
    // the runtime's heap or oleaut32: "ZQControls.dll Function file:line".
    std::string caller;
    std::vector<std::string> frames;            // "module function file:line", the faulting one first
    std::map<std::string, std::string> values;  // "name value" lines, the last of each name
    std::vector<std::string> lines;             // every line printed
    double seconds = 0;

    long long Number(const std::string& name, long long otherwise = -1) const;
    bool Has(const std::string& name) const { return values.count(name) != 0; }
    // "crash 0xC0000005 in ZQControls.dll at Function file.cpp:12 during class | member | args"
    std::string Describe() const;
};

// The heap's tail and free checks for every child from now on (the executable's global
// flags in the registry of the test's Wine prefix).
bool EnableHeapChecks();
constexpr unsigned long kHeapCheckFlags = 0x10 | 0x20;  // FLG_HEAP_ENABLE_TAIL_CHECK | _FREE_CHECK

ChildResult RunChild(const std::vector<std::wstring>& args, DWORD timeoutMs = 300000);

}  // namespace reliability
