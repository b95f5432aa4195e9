#pragma once
// Shared memory between the sweep runner and one child: the call the child is making and,
// when it crashes, where. The runner names the mapping on the child's command line.
#include <windows.h>

namespace reliability {

struct CrashFrame {
    wchar_t module[MAX_PATH];  // the module's path
    UINT64 rva;                // the address's offset in it
};

struct CrashBlock {
    char current[1024];  // "class | member | argument set" of the call under way
    LONG crashed;
    DWORD code;
    LONG frameCount;
    CrashFrame frames[12];  // the faulting frame first, then its callers
};

}  // namespace reliability
