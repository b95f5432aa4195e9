// The one conversion between narrow and wide text. Narrow text inside the library is in
// the ANSI code page (the default); scene files, scripts and logs name their own (CP_UTF8).
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

std::wstring ToWide(std::string_view narrow, UINT codePage = CP_ACP);
std::string ToNarrow(std::wstring_view wide, UINT codePage = CP_ACP);
// Nothing when `narrow` is not valid text in the code page (instead of replacement characters).
std::optional<std::wstring> ToWideStrict(std::string_view narrow, UINT codePage);

}  // namespace fw
