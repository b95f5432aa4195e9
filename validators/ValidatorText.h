// Message texts and the verdict out-parameters shared by every validator.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <string>
#include <string_view>

namespace zq {

// `%%` gives `%`, the first `%s` takes `name`, every other `%` sequence is copied as it
// stands. Neither the text nor the name is ever a printf format. Narrow ANSI text: a
// double-byte character is never split.
std::string FormatWithName(std::string_view text, std::string_view name);
// `%%` gives `%`; everything else is copied.
std::string FormatNoArg(std::string_view text);

// String-table texts of the current resource module, formatted as above.
std::string MessageWithName(UINT id, std::string_view name);
std::string Message(UINT id);

// A caller's [out] BSTR* error text during one validator call. The caller's own value is
// never freed; a text this call wrote earlier is freed when a new one replaces it.
class ErrorTextOut {
public:
    explicit ErrorTextOut(BSTR* out) noexcept : m_out(out) {}
    ErrorTextOut(const ErrorTextOut&) = delete;
    ErrorTextOut& operator=(const ErrorTextOut&) = delete;

    HRESULT Set(std::string_view narrowText) noexcept;
    HRESULT SetEmpty() noexcept { return Set({}); }
    bool Written() const noexcept { return m_written; }

private:
    BSTR* m_out;
    bool m_written = false;
};

// E_POINTER, with nothing written, when either out pointer is null.
inline HRESULT CheckVerdictOut(long* isValid, BSTR* errorText) noexcept {
    return isValid && errorText ? S_OK : E_POINTER;
}

}  // namespace zq
