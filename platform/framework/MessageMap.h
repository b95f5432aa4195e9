// A window's message map: an ordered list of typed handlers. Each handler answers a result
// when it handled the message, or nothing to let the entries after it (and finally the
// default procedure) see it. One entry may stand for the base class's own map, so a class
// chooses whether its handler of a message runs before or after the base's:
//
//     static std::span<const fw::MessageEntry<CThing>> MessageMap() {
//         static constexpr fw::MessageEntry<CThing> map[] = {
//             fw::OnInitDialog(&CThing::OnInitDialog),        // before the base
//             fw::BaseMap<CThing>(),
//             fw::OnKillFocus(&CThing::OnKillFocus),          // after the base
//             fw::OnSize(&CThing::OnSize),
//             fw::On(WM_TIMER, &CThing::OnTimer),             // any message, uncracked
//         };
//         return map;
//     }
//
// The typed entries crack the message's parameters for the handler:
//   OnSize       Result OnSize(UINT type, SIZE client)            WM_SIZE
//   OnMove       Result OnMove(POINT clientOrigin)                WM_MOVE
//   OnSetFocus   Result OnSetFocus(HWND losing)                   WM_SETFOCUS
//   OnKillFocus  Result OnKillFocus(HWND gaining)                 WM_KILLFOCUS
//   OnInitDialog Result OnInitDialog(HWND focus, LPARAM init)     WM_INITDIALOG
//   OnKeyDown    Result OnKeyDown(UINT key, UINT repeat, UINT flags)   WM_KEYDOWN
//   OnChar       Result OnChar(UINT code, UINT repeat, UINT flags)     WM_CHAR
// where Result is std::optional<LRESULT>.
#pragma once
#include <windows.h>
#include <optional>
#include <span>
#include <variant>

namespace fw {

template <class T>
struct MessageEntry {
    using Result = std::optional<LRESULT>;
    using Handler = Result (T::*)(WPARAM, LPARAM);
    using SizeHandler = Result (T::*)(UINT, SIZE);
    using PointHandler = Result (T::*)(POINT);
    using WindowHandler = Result (T::*)(HWND);
    using InitHandler = Result (T::*)(HWND, LPARAM);
    using KeyHandler = Result (T::*)(UINT, UINT, UINT);
    // monostate: the base class's map stands here. Each signature has one way of cracking.
    using AnyHandler =
        std::variant<std::monostate, Handler, SizeHandler, PointHandler, WindowHandler, InitHandler, KeyHandler>;

    UINT message = 0;
    AnyHandler handler;

    bool IsBaseMap() const noexcept { return std::holds_alternative<std::monostate>(handler); }

    Result Call(T& self, WPARAM wp, LPARAM lp) const {
        struct Crack {
            T& self;
            WPARAM wp;
            LPARAM lp;
            Result operator()(std::monostate) const { return std::nullopt; }
            Result operator()(Handler h) const { return (self.*h)(wp, lp); }
            Result operator()(SizeHandler h) const {
                return (self.*h)(static_cast<UINT>(wp), SIZE{LOWORD(lp), HIWORD(lp)});
            }
            Result operator()(PointHandler h) const {
                return (self.*h)(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
            }
            Result operator()(WindowHandler h) const { return (self.*h)(reinterpret_cast<HWND>(wp)); }
            Result operator()(InitHandler h) const { return (self.*h)(reinterpret_cast<HWND>(wp), lp); }
            Result operator()(KeyHandler h) const { return (self.*h)(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); }
        };
        return std::visit(Crack{self, wp, lp}, handler);
    }
};

template <class T>
constexpr MessageEntry<T> On(UINT message, std::optional<LRESULT> (T::*handler)(WPARAM, LPARAM)) {
    return {message, handler};
}

template <class T>
constexpr MessageEntry<T> OnSize(std::optional<LRESULT> (T::*handler)(UINT, SIZE)) {
    return {WM_SIZE, handler};
}

template <class T>
constexpr MessageEntry<T> OnMove(std::optional<LRESULT> (T::*handler)(POINT)) {
    return {WM_MOVE, handler};
}

template <class T>
constexpr MessageEntry<T> OnSetFocus(std::optional<LRESULT> (T::*handler)(HWND)) {
    return {WM_SETFOCUS, handler};
}

template <class T>
constexpr MessageEntry<T> OnKillFocus(std::optional<LRESULT> (T::*handler)(HWND)) {
    return {WM_KILLFOCUS, handler};
}

template <class T>
constexpr MessageEntry<T> OnInitDialog(std::optional<LRESULT> (T::*handler)(HWND, LPARAM)) {
    return {WM_INITDIALOG, handler};
}

template <class T>
constexpr MessageEntry<T> OnKeyDown(std::optional<LRESULT> (T::*handler)(UINT, UINT, UINT)) {
    return {WM_KEYDOWN, handler};
}

template <class T>
constexpr MessageEntry<T> OnChar(std::optional<LRESULT> (T::*handler)(UINT, UINT, UINT)) {
    return {WM_CHAR, handler};
}

template <class T>
constexpr MessageEntry<T> BaseMap() {
    return {};
}

// Runs `map` in order; `base` is called where the base map's entry stands.
template <class T, class Base>
std::optional<LRESULT> RunMessageMap(T& self, std::span<const MessageEntry<T>> map, UINT message, WPARAM wp, LPARAM lp,
                                     Base&& base) {
    for (const MessageEntry<T>& e : map) {
        std::optional<LRESULT> result = e.IsBaseMap()          ? base(message, wp, lp)
                                        : e.message == message ? e.Call(self, wp, lp)
                                                               : std::nullopt;
        if (result) return result;
    }
    return std::nullopt;
}

// A map without a base entry.
template <class T>
std::optional<LRESULT> RunMessageMap(T& self, std::span<const MessageEntry<T>> map, UINT message, WPARAM wp,
                                     LPARAM lp) {
    return RunMessageMap(self, map, message, wp, lp, [](UINT, WPARAM, LPARAM) { return std::optional<LRESULT>{}; });
}

}  // namespace fw
