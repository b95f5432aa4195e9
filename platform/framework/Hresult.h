// HRESULT plumbing. The helpers accept only HRESULTs: a BOOL, bool or DWORD is a compile error.
#pragma once
#include <windows.h>
#include <concepts>
#include <new>
#include <type_traits>

namespace fw {

template <class T>
concept Hresult = std::same_as<std::remove_cvref_t<T>, HRESULT>;

template <Hresult T>
constexpr bool Failed(T hr) noexcept {
    return hr < 0;
}
template <Hresult T>
constexpr bool Succeeded(T hr) noexcept {
    return hr >= 0;
}

inline HRESULT HrFromWin32(DWORD err) noexcept { return HRESULT_FROM_WIN32(err); }
inline HRESULT HrFromLastError() noexcept {
    DWORD e = ::GetLastError();
    return e ? HRESULT_FROM_WIN32(e) : E_FAIL;
}

namespace detail {
template <Hresult T>
constexpr HRESULT CheckHr(T hr) noexcept {
    return hr;
}
}  // namespace detail

// Runs `f` (returning HRESULT) so that no C++ exception leaves a COM entry point:
// bad_alloc becomes E_OUTOFMEMORY, anything else E_UNEXPECTED.
template <class F>
HRESULT Guarded(F&& f) noexcept {
    static_assert(Hresult<std::invoke_result_t<F>>, "a COM entry point returns HRESULT");
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The same for window procedures and other non-HRESULT entry points.
template <class R, class F>
R GuardedOr(R onFailure, F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace fw

// Early returns need a macro; these are the only two.
#define FW_RETURN_IF_FAILED(expr)                                                                                      \
    do {                                                                                                               \
        const HRESULT fw_hr_ = ::fw::detail::CheckHr(expr);                                                            \
        if (fw_hr_ < 0) return fw_hr_;                                                                                 \
    } while (0)

#define FW_RETURN_HR_IF_NULL(hr, ptr)                                                                                  \
    do {                                                                                                               \
        if ((ptr) == nullptr) return ::fw::detail::CheckHr(hr);                                                        \
    } while (0)
