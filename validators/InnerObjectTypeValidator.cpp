/*
 * Puts a second judgement behind a separately created object-type validator. The inner validator
 * answers first, and a name it accepts is turned into an object for the caller's judge to decide
 * on. Create has to succeed before the inner verdicts can be asked for.
 */
#include "validators/InnerObjectTypeValidator.h"

#include "framework/Bstr.h"
#include "framework/Hresult.h"

namespace zq {

namespace {

// Hands a text the inner validator wrote on to the caller's error text.
HRESULT Forward(const fw::Bstr& text, ErrorTextOut& out) { return text.get() ? out.Set(text.ToNarrow()) : S_OK; }

}  // namespace

HRESULT InnerObjectTypeValidator::Create() {
    fw::ComPtr<IZQObjectTypeValidator> config;
    FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_ZQObjectTypeValidator, nullptr, CLSCTX_ALL, IID_IZQObjectTypeValidator,
                                           config.put_void()));
    fw::ComPtr<IZQTypeValidator> check;
    FW_RETURN_IF_FAILED(config.query(check));
    // Stored only once both interfaces are there, so m_pConfig and m_pCheck are set together and a
    // test of one holds for the other.
    m_pConfig = std::move(config);
    m_pCheck = std::move(check);
    return S_OK;
}

HRESULT InnerObjectTypeValidator::ValidateName(BSTR name, long* isValid, ErrorTextOut& out) const {
    FW_RETURN_HR_IF_NULL(E_FAIL, m_pCheck.get());
    fw::Bstr text;
    const HRESULT hr = m_pCheck->ValidateName(name, isValid, text.receive());
    // Done before the inner result is returned, so a text arrives even when the inner call failed;
    // a failure to write it takes precedence over that result.
    FW_RETURN_IF_FAILED(Forward(text, out));
    return hr;
}

HRESULT InnerObjectTypeValidator::ValidateObject(IMORBComparable* object, long* isValid, ErrorTextOut& out) const {
    FW_RETURN_HR_IF_NULL(E_FAIL, m_pCheck.get());
    fw::Bstr text;
    const HRESULT hr = m_pCheck->ValidateObject(object, isValid, text.receive());
    FW_RETURN_IF_FAILED(Forward(text, out));
    return hr;
}

HRESULT InnerObjectTypeValidator::CreateValidName(IMORBComparable* object, BSTR* name) const {
    FW_RETURN_HR_IF_NULL(E_FAIL, m_pCheck.get());
    return m_pCheck->CreateValidName(object, name);
}

HRESULT InnerObjectTypeValidator::ValidateNameThenObject(BSTR name, long* isValid, ErrorTextOut& out,
                                                         const ObjectJudge& judge) const {
    *isValid = 0;
    long accepted = 0;
    FW_RETURN_IF_FAILED(ValidateName(name, &accepted, out));
    if (!accepted) return S_OK;
    // SysStringLen gives 0 for a null BSTR too, so null and empty names take the same path.
    if (::SysStringLen(name) == 0) {
        *isValid = 1;
        return S_OK;
    }
    fw::ComPtr<IMORBComparable> object;
    // The judge then gets null and decides itself what a name without an object means.
    if (FAILED(m_pCheck->CreateValidObject(name, object.put()))) object.reset();
    const HRESULT hr = judge(object.get(), isValid, out);
    // A judge may have set the flag before it failed.
    if (FAILED(hr)) *isValid = 0;
    return hr;
}

HRESULT InnerObjectTypeValidator::CreateJudgedObject(BSTR name, IMORBComparable** object,
                                                     const ObjectJudge& judge) const {
    fw::ComPtr<IMORBComparable> made;
    if (m_pCheck) FW_RETURN_IF_FAILED(m_pCheck->CreateValidObject(name, made.put()));
    long valid = 0;
    FW_RETURN_IF_FAILED(JudgeDiscardingText(judge, made.get(), &valid));
    // Without an inner validator `made` is still null here, so the result is E_FAIL even if the
    // judge accepted null.
    if (!valid || !made) return E_FAIL;
    *object = made.detach();
    return S_OK;
}

HRESULT JudgeDiscardingText(const ObjectJudge& judge, IMORBComparable* object, long* isValid) {
    fw::Bstr discarded;
    ErrorTextOut out(discarded.receive());
    return judge(object, isValid, out);
}

}  // namespace zq
