/*
 * Moves BSTR ownership in and out of the wrapper and converts to and from narrow text. Ownership
 * passes through release() and reset(), which leave one holder responsible for freeing each
 * string.
 */
#include "framework/Bstr.h"

#include <cassert>
#include <new>
#include <utility>

#include "framework/TextConv.h"

namespace fw {

Bstr::Bstr(std::wstring_view text) {
    // The explicit length keeps embedded nulls, and empty text gives an allocated BSTR of length 0
    // rather than null.
    m_b = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!m_b) throw std::bad_alloc();
}

// The temporary from ToWide lives until the full expression ends, so the view stays valid while it
// is copied.
Bstr Bstr::FromNarrow(std::string_view ansi) { return Bstr(std::wstring_view(ToWide(ansi))); }

Bstr Bstr::Attach(BSTR owned) noexcept {
    Bstr r;
    r.m_b = owned;
    return r;
}

Bstr Bstr::CopyOf(BSTR other) {
    if (!other) return Bstr();
    return Bstr(std::wstring_view(other, ::SysStringLen(other)));
}

Bstr& Bstr::operator=(Bstr&& o) noexcept {
    // Without the self test, a self-move would needlessly pass the string through release().
    if (this != &o) reset(o.release());
    return *this;
}

BSTR* Bstr::receive() noexcept {
    assert(!m_b && "receive() into a Bstr that still holds a string");
    reset();
    return &m_b;
}

BSTR Bstr::release() noexcept { return std::exchange(m_b, nullptr); }

void Bstr::reset(BSTR owned) noexcept {
    BSTR old = std::exchange(m_b, owned);
    if (old) ::SysFreeString(old);
}

std::string Bstr::ToNarrow() const { return fw::ToNarrow(view()); }

HRESULT Bstr::DetachTo(BSTR* out) noexcept {
    if (!out) return E_POINTER;
    *out = release();
    return S_OK;
}

std::string NarrowFromBstr(BSTR b) {
    if (!b) return {};
    return ToNarrow(std::wstring_view(b, ::SysStringLen(b)));
}

HRESULT NarrowToBstrOut(std::string_view ansi, BSTR* out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
        return Bstr::FromNarrow(ansi).DetachTo(out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace fw
