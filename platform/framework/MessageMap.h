// A window's message map: an ordered list of typed handlers. Each handler answers a result
// when it handled the message, or nothing to let the entries after it (and finally the
// default procedure) see it. One entry may stand for the base class's own map, so a class
// chooses whether its handler of a message runs before or after the base's:
//
//     static std::span<const fw::MessageEntry<CThing>> MessageMap() {
//         static constexpr fw::MessageEntry<CThing> map[] = {
//             fw::On(WM_INITDIALOG, &CThing::OnInitDialog),   // before the base
//             fw::BaseMap<CThing>(),
//             fw::On(WM_KILLFOCUS, &CThing::OnKillFocus),     // after the base
//         };
//         return map;
//     }
#pragma once
#include <windows.h>
#include <optional>
#include <span>

namespace fw {

template <class T>
struct MessageEntry {
    using Handler = std::optional<LRESULT> (T::*)(WPARAM, LPARAM);
    UINT message = 0;
    Handler handler = nullptr;  // null: the base class's map stands here
};

template <class T>
constexpr MessageEntry<T> On(UINT message, std::optional<LRESULT> (T::*handler)(WPARAM, LPARAM)) {
    return {message, handler};
}

template <class T>
constexpr MessageEntry<T> BaseMap() {
    return {};
}

// Runs `map` in order; `base` is called where the base map's entry stands.
template <class T, class Base>
std::optional<LRESULT> RunMessageMap(T& self, std::span<const MessageEntry<T>> map, UINT message, WPARAM wp,
                                     LPARAM lp, Base&& base) {
    for (const MessageEntry<T>& e : map) {
        std::optional<LRESULT> result = e.handler ? (e.message == message ? (self.*e.handler)(wp, lp) : std::nullopt)
                                                  : base(message, wp, lp);
        if (result) return result;
    }
    return std::nullopt;
}

}  // namespace fw
