/*
 * Converts text in two passes, one call to measure and one to fill a buffer of exactly that size;
 * both widening functions share Widen and differ in flags and in how failure is reported.
 */
#include "framework/TextConv.h"

namespace fw {
namespace {

std::optional<std::wstring> Widen(std::string_view narrow, UINT codePage, DWORD flags) {
    // The API rejects a zero length, so empty input is answered here and stays distinct from
    // failure, which is nullopt.
    if (narrow.empty()) return std::wstring();
    const int size = static_cast<int>(narrow.size());
    const int n = ::MultiByteToWideChar(codePage, flags, narrow.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, flags, narrow.data(), size, out.data(), n);
    return out;
}

}  // namespace

std::wstring ToWide(std::string_view narrow, UINT codePage) {
    // Failure and empty input look the same to the caller: both give an empty string.
    return Widen(narrow, codePage, 0).value_or(std::wstring());
}

std::optional<std::wstring> ToWideStrict(std::string_view narrow, UINT codePage) {
    return Widen(narrow, codePage, MB_ERR_INVALID_CHARS);
}

std::string ToNarrow(std::wstring_view wide, UINT codePage) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace fw
