#pragma once
// The values a sweep passes: for each parameter a plausible one, and the bad ones a host or
// a script can send in its place.
#include <windows.h>
#include <ole2.h>

#include <deque>
#include <string>
#include <vector>

#include "TypeLibrary.h"

namespace reliability {

enum class Value {
    Plausible,  // of the parameter's own type; [out] parameters: storage of that type
    Empty,
    Null,
    Missing,  // VT_ERROR DISP_E_PARAMNOTFOUND, as for a left-out optional argument
    I4Zero,
    I4MinusOne,
    I4Min,
    I4Max,
    I8Huge,
    R8NaN,
    R8Infinity,
    R8MinusInfinity,
    R8Huge,
    R8MinusHuge,
    R8Denormal,
    BoolTrue,
    Date,
    BstrNull,
    BstrEmpty,
    BstrFormat,
    BstrLineFeeds,
    BstrNonAnsi,
    BstrNumberLike,
    Bstr64K,
    Bstr1M,
    UnknownNull,
    DispatchNull,
    UnknownNeutral,
    DispatchNeutral,
    ArrayI4,
    ByRefI4,
    ByRefBstr,
    ByRefVariant,
    ByRefUnknown,
    ByRefNull,  // an [out] parameter's own type with a null pointer
};

const char* ValueName(Value v);
// Every value but Plausible, for a parameter of this type (ByRefNull only for pointers).
std::vector<Value> BadValues(const Parameter& p);

// The arguments of one call, with the storage their by-reference values point to; what the
// callee left there is freed with the arguments.
class Arguments {
public:
    explicit Arguments(IDispatch* neutral) : m_neutral(neutral) {}
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments();

    void Add(const Parameter* p, Value v);  // p: null for an argument beyond the declared ones
    void AddObject(IUnknown* object);       // VT_UNKNOWN, a reference of its own
    DISPPARAMS* Params(bool propertyPut);

private:
    struct Slot {
        VARTYPE vt = VT_EMPTY;
        LONGLONG i8 = 0;
        double r8 = 0;
        BSTR bstr = nullptr;
        VARIANT variant{};
        IUnknown* unknown = nullptr;
        double array[16]{};
    };
    Slot& NewSlot(VARTYPE vt);

    IDispatch* m_neutral;
    std::vector<VARIANT> m_args;  // in declared order; Params() reverses them
    // Wine's oleaut32 frees (or keeps) a value given by value for an [out] parameter: those
    // are not freed again here.
    std::vector<bool> m_handedOver;
    std::vector<VARIANT> m_reversed;
    std::deque<Slot> m_slots;
    DISPID m_put = DISPID_PROPERTYPUT;
    DISPPARAMS m_params{};
};

}  // namespace reliability
