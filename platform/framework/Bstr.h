// Owner of one BSTR. Contains it, never derives from it; move-only.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <string>
#include <string_view>

namespace fw {

class Bstr {
public:
    Bstr() noexcept = default;
    explicit Bstr(std::wstring_view text);  // throws bad_alloc
    explicit Bstr(const wchar_t* text) : Bstr(text ? std::wstring_view(text) : std::wstring_view()) {}
    Bstr(const char*) = delete;                     // narrow text: use FromNarrow
    static Bstr FromNarrow(std::string_view ansi);  // ANSI code page
    static Bstr Attach(BSTR owned) noexcept;        // adopts a BSTR the caller owns
    static Bstr CopyOf(BSTR other);                 // copies a BSTR the caller keeps

    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& o) noexcept : m_b(o.release()) {}
    Bstr& operator=(Bstr&& o) noexcept;
    ~Bstr() { reset(); }

    BSTR get() const noexcept { return m_b; }
    // Out parameter: the wrapper must be empty.
    BSTR* receive() noexcept;
    BSTR release() noexcept;
    void reset(BSTR owned = nullptr) noexcept;

    unsigned length() const noexcept { return ::SysStringLen(m_b); }
    bool empty() const noexcept { return length() == 0; }
    std::wstring_view view() const noexcept { return {m_b ? m_b : L"", length()}; }
    std::string ToNarrow() const;

    // Hands ownership to a caller's out parameter ([out] BSTR*). Null: E_POINTER.
    HRESULT DetachTo(BSTR* out) noexcept;

private:
    BSTR m_b = nullptr;
};

// Narrow text of a BSTR that the caller keeps (null is the empty string).
std::string NarrowFromBstr(BSTR b);
// Writes narrow text to an [out] BSTR*: E_POINTER for a null pointer, E_OUTOFMEMORY on failure.
HRESULT NarrowToBstrOut(std::string_view ansi, BSTR* out) noexcept;

}  // namespace fw
