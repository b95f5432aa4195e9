// Narrow text inside the library is in the ANSI code page; wide text is converted with it.
#pragma once
#include <string>
#include <string_view>

namespace fw {

std::wstring ToWide(std::string_view narrow);
std::string ToNarrow(std::wstring_view wide);

}  // namespace fw
