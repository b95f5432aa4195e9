// Owner of one VARIANT. Contains it; typed explicit constructors; move-only.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <string>
#include <string_view>

#include "framework/Bstr.h"

namespace fw {

class Variant {
public:
    Variant() noexcept { ::VariantInit(&m_v); }
    explicit Variant(int v) noexcept : Variant(static_cast<long>(v)) {}
    explicit Variant(long v) noexcept;                 // VT_I4
    explicit Variant(unsigned int v) noexcept;         // VT_UINT
    explicit Variant(unsigned long v) noexcept;        // VT_UI4
    explicit Variant(bool v) noexcept;                 // VT_BOOL
    explicit Variant(double v) noexcept;               // VT_R8
    explicit Variant(IUnknown* p) noexcept;            // VT_UNKNOWN, AddRef'd
    explicit Variant(IDispatch* p) noexcept;           // VT_DISPATCH, AddRef'd
    explicit Variant(Bstr&& b) noexcept;               // VT_BSTR, takes the string
    explicit Variant(std::wstring_view text);          // VT_BSTR, copies
    Variant(const char*) = delete;                     // narrow text: use FromNarrow
    static Variant FromNarrow(std::string_view ansi);  // VT_BSTR from ANSI text
    static Variant CopyOf(const VARIANT& v);           // deep copy (VariantCopy)
    static Variant Attach(VARIANT& v) noexcept;        // adopts `v`, leaves it VT_EMPTY

    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    Variant(Variant&& o) noexcept;
    Variant& operator=(Variant&& o) noexcept;
    ~Variant() { reset(); }

    const VARIANT& get() const noexcept { return m_v; }
    VARTYPE type() const noexcept { return m_v.vt; }
    // Out parameter: the wrapper must be empty.
    VARIANT* receive() noexcept;
    // Hands the value out; the wrapper is left VT_EMPTY.
    VARIANT release() noexcept;
    void reset() noexcept;
    // Deep copy into a caller's [out] VARIANT*. Null: E_POINTER.
    HRESULT CopyTo(VARIANT* out) const noexcept;
    // Converted copy (VariantChangeType); the wrapper keeps its value.
    HRESULT ChangeTypeTo(VARTYPE vt, Variant& out) const noexcept;

private:
    VARIANT m_v;
};

static_assert(sizeof(Variant) == sizeof(VARIANT), "a Variant array is a VARIANT array");

}  // namespace fw
