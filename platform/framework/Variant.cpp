/*
 * Keeps a VARIANT's tag and payload in step, so that clearing it frees exactly what it holds.
 * Ownership leaves through release(), which blanks the wrapper without clearing the value; moves
 * and reset() build on that, and Attach does the same to a caller's VARIANT. CopyOf and CopyTo
 * duplicate through VariantCopy instead.
 */
#include "framework/Variant.h"

#include <cassert>
#include <new>

namespace fw {

Variant::Variant(long v) noexcept : Variant() {
    m_v.vt = VT_I4;
    m_v.lVal = v;
}
Variant::Variant(unsigned int v) noexcept : Variant() {
    m_v.vt = VT_UINT;
    m_v.uintVal = v;
}
Variant::Variant(unsigned long v) noexcept : Variant() {
    m_v.vt = VT_UI4;
    m_v.ulVal = v;
}
Variant::Variant(bool v) noexcept : Variant() {
    m_v.vt = VT_BOOL;
    m_v.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
}
Variant::Variant(double v) noexcept : Variant() {
    m_v.vt = VT_R8;
    m_v.dblVal = v;
}
Variant::Variant(IUnknown* p) noexcept : Variant() {
    m_v.vt = VT_UNKNOWN;
    m_v.punkVal = p;
    // The wrapper holds its own reference, which VariantClear gives back; a null pointer still
    // gets the interface tag.
    if (p) p->AddRef();
}
Variant::Variant(IDispatch* p) noexcept : Variant() {
    m_v.vt = VT_DISPATCH;
    m_v.pdispVal = p;
    if (p) p->AddRef();
}
Variant::Variant(Bstr&& b) noexcept : Variant() {
    m_v.vt = VT_BSTR;
    m_v.bstrVal = b.release();
}
Variant::Variant(std::wstring_view text) : Variant(Bstr(text)) {}

Variant Variant::FromNarrow(std::string_view ansi) { return Variant(Bstr::FromNarrow(ansi)); }

Variant Variant::CopyOf(const VARIANT& v) {
    Variant r;
    const HRESULT hr = ::VariantCopy(&r.m_v, const_cast<VARIANT*>(&v));
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    return r;
}

Variant Variant::Attach(VARIANT& v) noexcept {
    Variant r;
    // A bitwise copy adds no reference, so v must be blanked next or both sides would free the
    // same value.
    r.m_v = v;
    ::VariantInit(&v);
    return r;
}

Variant::Variant(Variant&& o) noexcept : m_v(o.release()) {}

Variant& Variant::operator=(Variant&& o) noexcept {
    // On self-move, reset() would destroy the value before it could be taken.
    if (this != &o) {
        reset();
        m_v = o.release();
    }
    return *this;
}

VARIANT* Variant::receive() noexcept {
    assert(m_v.vt == VT_EMPTY && "receive() into a Variant that still holds a value");
    reset();
    return &m_v;
}

VARIANT Variant::release() noexcept {
    VARIANT out = m_v;
    ::VariantInit(&m_v);
    return out;
}

void Variant::reset() noexcept {
    // Clear a copy so that a release re-entering this wrapper sees it empty.
    VARIANT old = release();
    ::VariantClear(&old);
}

HRESULT Variant::CopyTo(VARIANT* out) const noexcept {
    // The target is initialised, not cleared, so a value already in it would leak.
    if (!out) return E_POINTER;
    ::VariantInit(out);
    return ::VariantCopy(out, const_cast<VARIANT*>(&m_v));
}

HRESULT Variant::ChangeTypeTo(VARTYPE vt, Variant& out) const noexcept {
    // Emptied before the conversion reads m_v, so out must not be this same object.
    out.reset();
    return ::VariantChangeType(&out.m_v, const_cast<VARIANT*>(&m_v), 0, vt);
}

}  // namespace fw
