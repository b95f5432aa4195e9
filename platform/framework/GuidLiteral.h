// GUIDs written as registry text, "{8A9AE88E-D136-11D2-9502-00104B1615FE}", checked at compile time.
#pragma once
#include <windows.h>
#include <guiddef.h>
#include <cstddef>

namespace fw {
namespace detail {

// The throw is never run: reaching it during constant evaluation is what turns a bad digit into a
// compile error.
consteval unsigned HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    throw "not a hex digit";
}

// Reads the digits most significant first, so "1F" gives 1, then 1 * 16 + 15 = 31.
consteval unsigned long long Hex(const char* s, std::size_t pos, std::size_t digits) {
    unsigned long long v = 0;
    for (std::size_t i = 0; i < digits; ++i) v = v * 16 + HexDigit(s[pos + i]);
    return v;
}

}  // namespace detail

template <std::size_t N>
consteval GUID Guid(const char (&s)[N]) {
    // N counts the terminating zero: 38 characters and one more.
    static_assert(N == 39, "a GUID is written {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}");
    if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
        throw "malformed GUID";
    GUID g{};
    g.Data1 = static_cast<unsigned long>(detail::Hex(s, 1, 8));
    g.Data2 = static_cast<unsigned short>(detail::Hex(s, 10, 4));
    g.Data3 = static_cast<unsigned short>(detail::Hex(s, 15, 4));
    // The last two groups are stored as bytes in written order, so "9502" gives 0x95 and then
    // 0x02, with no byte swapping as in Data1 to Data3.
    g.Data4[0] = static_cast<unsigned char>(detail::Hex(s, 20, 2));
    g.Data4[1] = static_cast<unsigned char>(detail::Hex(s, 22, 2));
    for (std::size_t i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<unsigned char>(detail::Hex(s, 25 + 2 * i, 2));
    return g;
}

}  // namespace fw
