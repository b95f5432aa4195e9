// The server's object map and COM module.
#pragma once
#include <span>

#include "framework/ComModule.h"

namespace zq {

std::span<fw::ObjectMapEntry> ObjectMap() noexcept;
// The automatic entry: a second registration of one class (own factory cache).
std::span<fw::ObjectMapEntry> AutoObjectEntries() noexcept;

fw::ComModule& ComServer() noexcept;

}  // namespace zq
