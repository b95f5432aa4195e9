/*
 * Starts the sweep child with a named shared block and a temporary file for its output, waits for
 * it to end or time out, and turns both into a ChildResult. The child gets the block's name as its
 * first argument; the block tells the call under way and the crash frames, and the file gives the
 * printed lines. Frames become source lines through dbghelp in this process, after the child is
 * gone. Failures to start, hangs and crashes come back as fields of the result, so judging them is
 * left to the caller.
 */
#include "ChildRunner.h"

#include <dbghelp.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "CrashBlock.h"
#include "TypeLibrary.h"
#include "framework/TextConv.h"
#include "framework/UniqueAny.h"

namespace reliability {
namespace {

constexpr wchar_t kChild[] = L"reliability_child.exe";

std::wstring ChildPath() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // Keeps the last backslash: "C:\t\a.exe" becomes "C:\t\". Without a backslash, npos + 1 is 0
    // and the bare child name is left.
    path.resize(path.find_last_of(L'\\') + 1);
    return path + kChild;
}

// Adds the quotes and escapes nothing: an argument must hold no quote and not end in a backslash.
std::wstring Quoted(const std::wstring& arg) { return L"\"" + arg + L"\""; }

// The child inherited this very handle and so shares its file position, which stands after the
// last byte written; hence the rewind before reading.
std::string ReadAll(HANDLE file) {
    std::string text;
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
    return text;
}

// "function file:line" of an address in a module, from the module's own debug information.
std::string SourceLine(const std::wstring& module, UINT64 rva) {
    const HANDLE self = ::GetCurrentProcess();
    // dbghelp is set up once per process, and a failure is remembered too: every later call then
    // answers "?".
    static const bool ready = [&] {
        ::SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS);
        return ::SymInitializeW(self, nullptr, FALSE) != FALSE;
    }();
    if (!ready || module.empty()) return "?";
    // The module is only loaded for its symbols, at a made-up base, so an offset of 0x1234 is
    // looked up as 0x10001234. Each call unloads it again, which frees the base for the next
    // module.
    constexpr DWORD64 kBase = 0x10000000;
    ::SymUnloadModule64(self, kBase);
    if (!::SymLoadModuleExW(self, nullptr, module.c_str(), nullptr, kBase, 0, nullptr, 0)) return "?";
    std::string where;
    // The symbol's name is written past the end of the structure: 511 characters and the
    // terminator fit in the extra 512 bytes.
    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 512] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 511;
    DWORD64 offset = 0;
    if (::SymFromAddr(self, kBase + rva, &offset, symbol)) where = symbol->Name;
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof(line);
    DWORD displacement = 0;
    // Function and line are looked up separately, so either may stand alone; the space is added
    // only after a function name.
    if (::SymGetLineFromAddr64(self, kBase + rva, &displacement, &line))
        where += std::string(where.empty() ? "" : " ") + line.FileName + ":" + std::to_string(line.LineNumber);
    ::SymUnloadModule64(self, kBase);
    return where.empty() ? "?" : where;
}

}  // namespace

// A name that was not printed gives the default; a value that does not begin with a decimal number
// makes stoll throw.
long long ChildResult::Number(const std::string& name, long long otherwise) const {
    const auto it = values.find(name);
    return it == values.end() ? otherwise : std::stoll(it->second);
}

// The order matters: a hung child was terminated and has an exit code as well, so the hang is told
// first. The exit code is told only when nothing better is known.
std::string ChildResult::Describe() const {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(this->code));
    if (hung) return "no end in time during " + call;
    if (startError) return "not started, error " + std::to_string(startError);
    if (!crashed) return "exit code " + std::to_string(exitCode);
    return std::string("crash ") + code + " in " + module + " at " + where +
           (caller.empty() ? "" : ", called from " + caller) + " during " + call;
}

// The key goes by the executable's file name and is read when a process starts, so this must run
// before the first child. It returns false when the key cannot be written, for example without
// rights to the machine's hive.
bool EnableHeapChecks() {
    const std::wstring key =
        std::wstring(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\") + kChild;
    fw::UniqueHkey hkey;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, hkey.put(),
                          nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD flags = kHeapCheckFlags;
    return ::RegSetValueExW(hkey.get(), L"GlobalFlag", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                            sizeof flags) == ERROR_SUCCESS;
}

ChildResult RunChild(const std::vector<std::wstring>& args, DWORD timeoutMs) {
    static LONG counter = 0;
    // Process id and counter keep the names of parallel test processes and of successive runs
    // apart.
    const std::wstring name = L"Local\\zq_reliability_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                              std::to_wstring(::InterlockedIncrement(&counter));
    ChildResult r;
    // A new mapping is filled with zeros, so a child that never writes to it reads as not crashed,
    // with an empty call.
    fw::UniqueHandle mapping(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CrashBlock), name.c_str()));
    auto* block =
        mapping
            ? static_cast<CrashBlock*>(::MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CrashBlock)))
            : nullptr;
    if (!block) {
        r.startError = ::GetLastError();
        // A nonzero exit code makes a child that never ran fail the same test as one that ended
        // badly.
        r.exitCode = ~0u;
        return r;
    }
    // The child's output goes to a temporary file: nothing to drain while it runs.
    wchar_t dir[MAX_PATH] = {}, file[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, dir);
    ::GetTempFileNameW(dir, L"zqr", 0, file);
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    // The file goes when its last handle closes, so it has to be read while out is still open.
    fw::UniqueHandle out(::CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    // CreateProcessW may write into the command line, hence a string of its own and not a
    // constant.
    std::wstring command = Quoted(ChildPath()) + L" " + name;
    for (const std::wstring& a : args) command += L" " + Quoted(a);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out.get();
    startup.hStdError = out.get();
    startup.hStdInput = nullptr;
    PROCESS_INFORMATION process{};
    const DWORD start = ::GetTickCount();
    // Under load Wine now and then fails to start a process: a few tries before giving up.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started =
            ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
        if (!started) {
            r.startError = ::GetLastError();
            ::Sleep(500);
        }
    }
    // Forgets the error of an earlier attempt when a later one succeeded.
    if (started) r.startError = 0;
    if (!started) {
        r.exitCode = ~0u;
        ::UnmapViewOfFile(block);
        return r;
    }
    fw::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    // After a timeout the second wait lets the termination finish before exit code, block and
    // output are read.
    if (::WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_TIMEOUT) {
        r.hung = true;
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, 10000);
    }
    r.seconds = (::GetTickCount() - start) / 1000.0;
    ::GetExitCodeProcess(process.hProcess, &r.exitCode);
    // The child may have stopped in the middle of writing the text, so the end is set here.
    block->current[sizeof(block->current) - 1] = 0;
    r.call = block->current;
    if (block->crashed) {
        r.crashed = true;
        r.code = block->code;
        // The count comes from the crashed process; it is held to the array's 12 frames.
        const LONG count = std::min<LONG>(block->frameCount, static_cast<LONG>(std::size(block->frames)));
        for (LONG i = 0; i < count; ++i) {
            CrashFrame& frame = block->frames[i];
            frame.module[MAX_PATH - 1] = 0;
            const std::wstring path = frame.module;
            const std::string module = fw::ToNarrow(path.substr(path.find_last_of(L'\\') + 1));
            const std::string where = SourceLine(path, frame.rva);
            r.frames.push_back(module + " " + where);
            if (i == 0) r.module = module, r.where = where;
            const bool ours = module == "ZQControls.dll" || module == "reliability_child.exe";
            // Takes the first later frame of the library or the child whose module is not the
            // faulting one. With frames in ntdll.dll, oleaut32.dll and ZQControls.dll, the third
            // becomes the caller.
            if (i > 0 && r.caller.empty() && ours && r.module != module) r.caller = module + " " + where;
        }
    }
    ::UnmapViewOfFile(block);
    std::istringstream text(ReadAll(out.get()));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        r.lines.push_back(line);
        // "calls 120" is stored as calls = "120"; a line without a space, or beginning with one,
        // is kept in lines only.
        const auto space = line.find(' ');
        if (space != std::string::npos && space > 0) r.values[line.substr(0, space)] = line.substr(space + 1);
    }
    return r;
}

}  // namespace reliability
