#pragma once
// What a process holds, measured the way that works under Wine: GetGuiResources is a stub
// there and PrivateUsage reads 0, so GDI objects come from the process's GDI handle table,
// USER objects from a walk of the USER handle space and private bytes from PagefileUsage.
#include <windows.h>

#include <cstdint>

namespace reliability {

struct ProcessCounters {
    long gdi = 0;   // live GDI objects of this process, stock objects left out
    long user = 0;  // windows of this process, menus, icons and cursors, accelerator tables
    std::int64_t privateBytes = 0;
};

ProcessCounters MeasureProcess();
// The process environment block, read by its 64-bit layout.
const BYTE* ProcessBlock() noexcept;

}  // namespace reliability
