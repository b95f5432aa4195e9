// The configuration and the name check every type-filter validator shares: accepted and
// ignored types held by a rule, the three texts and the empty-name flag.
#pragma once
#include <functional>
#include <string>

#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "validators/TypeValidatorTexts.h"

namespace zq {

// `Rule` answers AddType, AddIgnoreType (E_FAIL for an unknown type) and Passes.
template <class Rule>
class TypeFilterValidator : public fw::ObjectRoot,
                            public fw::Dispatch<IZQObjectTypeValidator>,
                            public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQObjectTypeValidator, IDispatch>, fw::Iface<IZQTypeValidator>>;

    // IZQObjectTypeValidator: AddType and AddIgnoreType take the names the rule knows.
    STDMETHODIMP AddType(BSTR typeString) override;
    STDMETHODIMP AddIgnoreType(BSTR typeString) override;
    STDMETHODIMP SetErrorInvalidObject(BSTR errorText) override;
    STDMETHODIMP SetErrorEmptyName(BSTR errorText) override;
    STDMETHODIMP SetErrorInvalidString(BSTR errorText) override;
    STDMETHODIMP SetEmptyNameValidation(long bEmptyNameValid) override;

    // IZQTypeValidator: a name is valid when one of its candidates passes the object rule;
    // the object of a name is the host's comparable of the existing object that passes it.
    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;

protected:
    // `noCandidateTextId`: the text of a name that gives no candidate at all.
    TypeFilterValidator(Rule rule, UINT noCandidateTextId);
    ~TypeFilterValidator() = default;

    // What names and objects are held to: the type rule, unless a validator adds to it.
    virtual bool PassesObjectRule(const ApiId& id) const { return m_rule.Passes(id); }
    const Rule& TypeRule() const noexcept { return m_rule; }
    const TypeValidatorTexts& Texts() const noexcept { return m_texts; }

    // The refusal of an object (the flag already 0): `message()`, or an empty text when
    // empty names are valid and the validator has no name for the object.
    HRESULT RefuseObject(IMORBComparable* object, BSTR* errorText, const std::function<std::string()>& message);

private:
    HRESULT SetText(void (TypeValidatorTexts::*set)(BSTR), BSTR text);

    Rule m_rule;
    TypeValidatorTexts m_texts;
    UINT m_noCandidateTextId;
};

}  // namespace zq
