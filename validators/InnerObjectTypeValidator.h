// The object-type validator that a new-operation validator creates through the class
// registry and asks first, and the checks both new-operation validators build on it.
#pragma once
#include <functional>

#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "validators/ValidatorText.h"

namespace zq {

// A validator's own object judgement writing into the caller's error text.
using ObjectJudge = std::function<HRESULT(IMORBComparable* object, long* isValid, ErrorTextOut& out)>;

class InnerObjectTypeValidator {
public:
    // CoCreateInstance of ZQObjectTypeValidator; on failure there is still no inner validator.
    HRESULT Create();
    explicit operator bool() const noexcept { return static_cast<bool>(m_pConfig); }
    IZQObjectTypeValidator* Config() const noexcept { return m_pConfig.get(); }

    // The inner verdicts; whatever text the inner validator writes reaches `out`, which
    // frees a text written earlier in the same call. Without an inner validator: E_FAIL.
    HRESULT ValidateName(BSTR name, long* isValid, ErrorTextOut& out) const;
    HRESULT ValidateObject(IMORBComparable* object, long* isValid, ErrorTextOut& out) const;
    HRESULT CreateValidName(IMORBComparable* object, BSTR* name) const;

    // The inner validator judges the name; a name it accepts is then judged as its object
    // by `judge`, or as no object when the inner validator cannot make one. An empty name it
    // accepts stays valid: there is no object to judge. The flag carries the verdict with
    // S_OK; only a failing inner judgement or `judge` fails the call.
    HRESULT ValidateNameThenObject(BSTR name, long* isValid, ErrorTextOut& out, const ObjectJudge& judge) const;

    // The inner validator's object of the name, handed out only when `judge` accepts it
    // (its text discarded); E_FAIL, out untouched, otherwise.
    HRESULT CreateJudgedObject(BSTR name, IMORBComparable** object, const ObjectJudge& judge) const;

private:
    fw::ComPtr<IZQObjectTypeValidator> m_pConfig;
    fw::ComPtr<IZQTypeValidator> m_pCheck;
};

// Runs `judge` with its error text thrown away.
HRESULT JudgeDiscardingText(const ObjectJudge& judge, IMORBComparable* object, long* isValid);

}  // namespace zq
