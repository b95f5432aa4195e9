#include "ProcessCounters.h"

#include <psapi.h>
#include <winternl.h>

namespace reliability {
namespace {

// One slot of the GDI handle table that Wine publishes in the PEB (as Windows does).
struct GdiHandleEntry {
    UINT64 object;
    ULONG owner;
    USHORT unique;  // low 7 bits: extended type; bit 7: stock object
    UCHAR type;     // 0: free slot
    UCHAR flags;
    UINT64 userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr unsigned kGdiHandles = 0x10000;
constexpr std::size_t kPebGdiTable = 0xF8;  // PEB::GdiSharedHandleTable, 64-bit layout

long CountGdiObjects() {
    const BYTE* peb = ProcessBlock();
    const auto* table = peb ? *reinterpret_cast<const GdiHandleEntry* const*>(peb + kPebGdiTable) : nullptr;
    if (!table) return -1;
    long count = 0;
    for (unsigned i = 0; i < kGdiHandles; ++i)
        if (table[i].type != 0 && !(table[i].unique & 0x80)) ++count;
    return count;
}

// USER handles are 16-bit indices (the first 0x20, even values); a handle's low word alone
// names the object to the USER functions.
using GetCursorFrameInfoFn = HCURSOR(WINAPI*)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);

long CountUserObjects() {
    static const auto frameInfo = reinterpret_cast<GetCursorFrameInfoFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetCursorFrameInfo")));
    const DWORD self = ::GetCurrentProcessId();
    long count = 0;
    for (UINT_PTR h = 0x20; h < 0xFFF0; h += 2) {
        const HANDLE handle = reinterpret_cast<HANDLE>(h);
        DWORD pid = 0;
        if (::IsWindow(static_cast<HWND>(handle))) {
            ::GetWindowThreadProcessId(static_cast<HWND>(handle), &pid);
            if (pid == self) ++count;
        } else if (::IsMenu(static_cast<HMENU>(handle))) {
            ++count;
        } else if (::CopyAcceleratorTableW(static_cast<HACCEL>(handle), nullptr, 0) > 0) {
            ++count;
        } else if (frameInfo) {
            DWORD rate = 0, steps = 0;
            if (frameInfo(static_cast<HCURSOR>(handle), 0, 0, &rate, &steps)) ++count;
        }
    }
    return count;
}

std::int64_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof(counters)))
        return -1;
    return static_cast<std::int64_t>(counters.PagefileUsage);
}

}  // namespace

const BYTE* ProcessBlock() noexcept {
    PROCESS_BASIC_INFORMATION info{};
    ULONG size = 0;
    if (!NT_SUCCESS(
            ::NtQueryInformationProcess(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, &size)))
        return nullptr;
    return reinterpret_cast<const BYTE*>(info.PebBaseAddress);
}

ProcessCounters MeasureProcess() { return {CountGdiObjects(), CountUserObjects(), PrivateBytes()}; }

}  // namespace reliability
