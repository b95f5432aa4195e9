/*
 * Builds argument lists for Automation calls, from ordinary values to extreme and mistyped ones.
 * BadValues picks the values worth trying on a parameter, Add turns one into a VARIANT, and Params
 * lays the collected list out as DISPPARAMS. By-reference arguments point into slots held by the
 * same Arguments object, and its destructor releases both. The object must therefore outlive the
 * call, and Params has to be called again after any further Add.
 */
#include "BadArguments.h"

#include <cmath>
#include <limits>
#include <string>

namespace reliability {
namespace {

// The length is passed explicitly, so embedded nulls would survive. The caller owns the returned
// BSTR.
BSTR Text(const std::wstring& text) { return ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// Builds each text once and reuses it. The size counts characters and only selects between the
// two: up to 65536 gives the shorter text, anything above gives the full 1048576.
const std::wstring& Long(std::size_t size) {
    static const std::wstring k64(64 * 1024, L'A');
    static const std::wstring k1M(1024 * 1024, L'B');
    return size > k64.size() ? k1M : k64;
}

struct Named {
    Value value;
    const char* name;
};
// Serves both as the source of display names and as the list BadValues walks, in this order. A
// Value left out here would show as "?" and never be tried.
constexpr Named kNames[] = {
    {Value::Plausible, "plausible"},
    {Value::Empty, "VT_EMPTY"},
    {Value::Null, "VT_NULL"},
    {Value::Missing, "missing"},
    {Value::I4Zero, "0"},
    {Value::I4MinusOne, "-1"},
    {Value::I4Min, "INT_MIN"},
    {Value::I4Max, "INT_MAX"},
    {Value::I8Huge, "I8 max"},
    {Value::R8NaN, "NaN"},
    {Value::R8Infinity, "+inf"},
    {Value::R8MinusInfinity, "-inf"},
    {Value::R8Huge, "1e308"},
    {Value::R8MinusHuge, "-1e308"},
    {Value::R8Denormal, "denormal"},
    {Value::BoolTrue, "VARIANT_TRUE"},
    {Value::Date, "VT_DATE"},
    {Value::BstrNull, "null BSTR"},
    {Value::BstrEmpty, "\"\""},
    {Value::BstrFormat, "\"%s%n\""},
    {Value::BstrLineFeeds, "line feeds"},
    {Value::BstrNonAnsi, "non-ANSI text"},
    {Value::BstrNumberLike, "\"1e999\""},
    {Value::Bstr64K, "64 KiB BSTR"},
    {Value::Bstr1M, "1 MiB BSTR"},
    {Value::UnknownNull, "null VT_UNKNOWN"},
    {Value::DispatchNull, "null VT_DISPATCH"},
    {Value::UnknownNeutral, "neutral VT_UNKNOWN"},
    {Value::DispatchNeutral, "neutral VT_DISPATCH"},
    {Value::ArrayI4, "VT_ARRAY|VT_I4"},
    {Value::ByRefI4, "VT_BYREF|VT_I4"},
    {Value::ByRefBstr, "VT_BYREF|VT_BSTR"},
    {Value::ByRefVariant, "VT_BYREF|VT_VARIANT"},
    {Value::ByRefUnknown, "VT_BYREF|VT_UNKNOWN"},
    {Value::ByRefNull, "null VT_BYREF"},
};

}  // namespace

const char* ValueName(Value v) {
    for (const Named& n : kNames)
        if (n.value == v) return n.name;
    return "?";
}

// Leaves out the plausible value and, for by-value parameters, the null reference. With the
// present table that makes 34 values for a VT_BYREF parameter and 33 for others.
std::vector<Value> BadValues(const Parameter& p) {
    std::vector<Value> values;
    for (const Named& n : kNames) {
        if (n.value == Value::Plausible) continue;
        // A null pointer only where the callee is handed a pointer of its own type to fill.
        if (n.value == Value::ByRefNull && !(p.vt & VT_BYREF)) continue;
        values.push_back(n.value);
    }
    return values;
}

// Arguments marked as handed over are skipped, because the callee is taken to own them and
// clearing them here would free them twice. VariantClear does not free what a VT_BYREF argument
// points to, so the slots are released separately, including anything the callee stored in them.
Arguments::~Arguments() {
    for (std::size_t i = 0; i < m_args.size(); ++i)
        if (!m_handedOver[i]) ::VariantClear(&m_args[i]);
    for (Slot& s : m_slots) {
        ::SysFreeString(s.bstr);
        ::VariantClear(&s.variant);
        if (s.unknown) s.unknown->Release();
    }
}

// Callers keep pointers to the slot's fields inside arguments, so the container must not move
// existing slots when it grows.
Arguments::Slot& Arguments::NewSlot(VARTYPE vt) {
    Slot& s = m_slots.emplace_back();
    s.vt = vt;
    return s;
}

// A null p means there is no declared parameter to match: a plausible value is then the integer 1,
// and a null reference is typed as VT_BYREF|VT_I4.
void Arguments::Add(const Parameter* p, Value v) {
    VARIANT arg;
    ::VariantInit(&arg);
    auto byRef = [&](VARTYPE vt) {
        Slot& s = NewSlot(vt);
        arg.vt = static_cast<VARTYPE>(VT_BYREF | vt);
        switch (vt) {
        case VT_BSTR: arg.pbstrVal = &s.bstr; break;
        case VT_VARIANT: arg.pvarVal = &s.variant; break;
        case VT_UNKNOWN:
        case VT_DISPATCH: arg.ppunkVal = &s.unknown; break;
        // A float callee writes just 4 of the 8 bytes, so one double field has room for all three
        // types.
        case VT_R8:
        case VT_R4:
        case VT_DATE: arg.pdblVal = &s.r8; break;
        case VT_CARRAY: arg.byref = s.array; break;
        default: arg.byref = &s.i8; break;
        }
    };
    switch (v) {
    case Value::Plausible: {
        const VARTYPE vt = p ? p->vt : VT_I4;
        if (vt & VT_BYREF) {
            // The flag is stripped because byRef adds it back: VT_BYREF|VT_BSTR goes in as VT_BSTR
            // and selects the string field.
            byRef(static_cast<VARTYPE>(vt & ~VT_BYREF));
            break;
        }
        switch (vt) {
        case VT_BSTR: arg.vt = VT_BSTR, arg.bstrVal = Text(L"a"); break;
        case VT_BOOL: arg.vt = VT_BOOL, arg.boolVal = VARIANT_FALSE; break;
        case VT_R4:
        case VT_R8: arg.vt = VT_R8, arg.dblVal = 1.0; break;
        case VT_UNKNOWN: arg.vt = VT_UNKNOWN, arg.punkVal = nullptr; break;
        case VT_DISPATCH: arg.vt = VT_DISPATCH, arg.pdispVal = nullptr; break;
        default: arg.vt = VT_I4, arg.lVal = 1; break;
        }
        break;
    }
    // VariantInit has already set VT_EMPTY.
    case Value::Empty: break;
    case Value::Null: arg.vt = VT_NULL; break;
    // This error code is how Automation marks an optional argument that was omitted.
    case Value::Missing: arg.vt = VT_ERROR, arg.scode = DISP_E_PARAMNOTFOUND; break;
    case Value::I4Zero: arg.vt = VT_I4, arg.lVal = 0; break;
    case Value::I4MinusOne: arg.vt = VT_I4, arg.lVal = -1; break;
    case Value::I4Min: arg.vt = VT_I4, arg.lVal = std::numeric_limits<LONG>::min(); break;
    case Value::I4Max: arg.vt = VT_I4, arg.lVal = std::numeric_limits<LONG>::max(); break;
    case Value::I8Huge: arg.vt = VT_I8, arg.llVal = std::numeric_limits<LONGLONG>::max(); break;
    case Value::R8NaN: arg.vt = VT_R8, arg.dblVal = std::numeric_limits<double>::quiet_NaN(); break;
    case Value::R8Infinity: arg.vt = VT_R8, arg.dblVal = std::numeric_limits<double>::infinity(); break;
    case Value::R8MinusInfinity: arg.vt = VT_R8, arg.dblVal = -std::numeric_limits<double>::infinity(); break;
    case Value::R8Huge: arg.vt = VT_R8, arg.dblVal = 1e308; break;
    case Value::R8MinusHuge: arg.vt = VT_R8, arg.dblVal = -1e308; break;
    case Value::R8Denormal: arg.vt = VT_R8, arg.dblVal = std::numeric_limits<double>::denorm_min(); break;
    case Value::BoolTrue: arg.vt = VT_BOOL, arg.boolVal = VARIANT_TRUE; break;
    // The fraction 0.99 is 23:45:36, near the end of the last day an Automation date can hold.
    case Value::Date: arg.vt = VT_DATE, arg.date = 2958465.99; break;  // 31 Dec 9999
    case Value::BstrNull: arg.vt = VT_BSTR, arg.bstrVal = nullptr; break;
    case Value::BstrEmpty: arg.vt = VT_BSTR, arg.bstrVal = Text(L""); break;
    // Would make a callee that uses the text as a format string reach for arguments that do not
    // exist.
    case Value::BstrFormat: arg.vt = VT_BSTR, arg.bstrVal = Text(L"%s%n%s%n%x%x%ls"); break;
    case Value::BstrLineFeeds: arg.vt = VT_BSTR, arg.bstrVal = Text(L"line\nfeed\r\nend\r"); break;
    // Seven UTF-16 units: the emoji takes a surrogate pair, and the last one is a noncharacter. No
    // single ANSI code page can hold them all.
    case Value::BstrNonAnsi: arg.vt = VT_BSTR, arg.bstrVal = Text(L"\u00e9\u20ac\u0416\u540d\U0001F600\uFFFF"); break;
    // Reads as a number but exceeds the range of a double, so conversion has to deal with
    // overflow.
    case Value::BstrNumberLike: arg.vt = VT_BSTR, arg.bstrVal = Text(L"1e999"); break;
    case Value::Bstr64K: arg.vt = VT_BSTR, arg.bstrVal = Text(Long(64 * 1024)); break;
    case Value::Bstr1M: arg.vt = VT_BSTR, arg.bstrVal = Text(Long(1024 * 1024)); break;
    case Value::UnknownNull: arg.vt = VT_UNKNOWN; break;
    case Value::DispatchNull: arg.vt = VT_DISPATCH; break;
    case Value::UnknownNeutral:
        arg.vt = VT_UNKNOWN, arg.punkVal = m_neutral;
        // Balances the Release that VariantClear performs in the destructor; m_neutral must not be
        // null here.
        m_neutral->AddRef();
        break;
    case Value::DispatchNeutral:
        arg.vt = VT_DISPATCH, arg.pdispVal = m_neutral;
        m_neutral->AddRef();
        break;
    case Value::ArrayI4: {
        // Three elements with indexes 0 to 2; clearing the argument later destroys the array.
        SAFEARRAY* array = ::SafeArrayCreateVector(VT_I4, 0, 3);
        arg.vt = VT_ARRAY | VT_I4, arg.parray = array;
        break;
    }
    case Value::ByRefI4: byRef(VT_I4); break;
    case Value::ByRefBstr: byRef(VT_BSTR); break;
    case Value::ByRefVariant: byRef(VT_VARIANT); break;
    case Value::ByRefUnknown: byRef(VT_UNKNOWN); break;
    case Value::ByRefNull: arg.vt = p ? p->vt : static_cast<VARTYPE>(VT_BYREF | VT_I4), arg.byref = nullptr; break;
    }
    m_args.push_back(arg);
    // Set for a by-value argument passed to an out parameter, such as a plain BSTR. A by-reference
    // one stays false, as its storage belongs to a slot. Both vectors grow together because the
    // destructor uses one index for them.
    m_handedOver.push_back(p && (p->flags & PARAMFLAG_FOUT) && !(arg.vt & VT_BYREF));
}

void Arguments::AddObject(IUnknown* object) {
    VARIANT arg;
    ::VariantInit(&arg);
    arg.vt = VT_UNKNOWN;
    arg.punkVal = object;
    // The argument holds its own reference, so the caller keeps and releases its own. A null
    // object is accepted and passed as a null VT_UNKNOWN.
    if (object) object->AddRef();
    m_args.push_back(arg);
    m_handedOver.push_back(false);
}

DISPPARAMS* Arguments::Params(bool propertyPut) {
    // Automation expects the last argument first, so a, b, c is passed as c, b, a. These are
    // shallow copies: ownership stays with m_args, and they must not be cleared as well.
    m_reversed.assign(m_args.rbegin(), m_args.rend());
    m_params.rgvarg = m_reversed.empty() ? nullptr : m_reversed.data();
    m_params.cArgs = static_cast<UINT>(m_reversed.size());
    m_params.rgdispidNamedArgs = propertyPut ? &m_put : nullptr;
    // In a property put the new value is the named argument. It is added last, so after the
    // reversal it comes first, where named arguments belong. An empty list names nothing.
    m_params.cNamedArgs = propertyPut && !m_reversed.empty() ? 1 : 0;
    return &m_params;
}

}  // namespace reliability
