/*
 * Holds the configuration of a type-filter validator and applies it to names. Types go to the rule
 * and messages to the texts; ValidateName and CreateValidObject then both ask PassesObjectRule, so
 * a derived validator that overrides it changes both. The template bodies are defined here,
 * outside the header, which is why the explicit instantiations at the end are needed.
 */
#include "validators/TypeFilterValidator.h"

#include <utility>

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "validators/CandidateNameCheck.h"
#include "validators/ClassTypeRule.h"
#include "validators/HostObjects.h"
#include "validators/ObjectTypeRule.h"
#include "validators/ValidatorText.h"

namespace zq {

template <class Rule>
TypeFilterValidator<Rule>::TypeFilterValidator(Rule rule, UINT noCandidateTextId)
    : m_rule(std::move(rule)), m_noCandidateTextId(noCandidateTextId) {}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::AddType(BSTR typeString) {
    return fw::ComCall([&] { return m_rule.AddType(typeString); });
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::AddIgnoreType(BSTR typeString) {
    return fw::ComCall([&] { return m_rule.AddIgnoreType(typeString); });
}

// Takes the setter as a member pointer, so the three text methods differ only in the target they
// name.
template <class Rule>
HRESULT TypeFilterValidator<Rule>::SetText(void (TypeValidatorTexts::*set)(BSTR), BSTR text) {
    return fw::ComCall([&] {
        (m_texts.*set)(text);
        return S_OK;
    });
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::SetErrorInvalidObject(BSTR errorText) {
    return SetText(&TypeValidatorTexts::SetInvalidObject, errorText);
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::SetErrorEmptyName(BSTR errorText) {
    return SetText(&TypeValidatorTexts::SetEmptyName, errorText);
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::SetErrorInvalidString(BSTR errorText) {
    return SetText(&TypeValidatorTexts::SetInvalidString, errorText);
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::SetEmptyNameValidation(long bEmptyNameValid) {
    return fw::ComCall([&] {
        // Any non-zero value switches it on, so 1 and -1 mean the same.
        m_texts.SetEmptyNameValid(bEmptyNameValid);
        return S_OK;
    });
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] {
        return ValidateNameByCandidates(name, IsValid, errorText, m_texts, m_noCandidateTextId,
                                        [&](const ApiId& id) { return PassesObjectRule(id); });
    });
}

template <class Rule>
STDMETHODIMP TypeFilterValidator<Rule>::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        // Only the one object setForExistObj gives is judged, not other candidates with that
        // display name, so a name ValidateName accepted can still end in E_FAIL here.
        if (!REPrivateName::setForExistObj(fw::NarrowFromBstr(name), id) || !PassesObjectRule(id)) return E_FAIL;
        fw::ComPtr<IMORBComparable> object = ConvertItem(id);
        if (!object) return E_FAIL;
        *ppObj = object.detach();
        return S_OK;
    });
}

template <class Rule>
HRESULT TypeFilterValidator<Rule>::RefuseObject(IMORBComparable* object, BSTR* errorText,
                                                const std::function<std::string()>& message) {
    ErrorTextOut out(errorText);
    if (m_texts.EmptyNameValid()) {
        fw::Bstr name;
        // This is the derived validator's own method, so whatever rule it applies to objects also
        // decides whether a refused one has a name.
        const HRESULT hr = CreateValidName(object, name.receive());
        if (FAILED(hr) || name.empty()) return out.SetEmpty();
    }
    // The message is built only here, so look-ups it makes are skipped when the empty text is
    // used.
    return out.Set(message());
}

// A further rule type needs its own line here, or code using the template with it fails to link.
template class TypeFilterValidator<ObjectTypeRule>;
template class TypeFilterValidator<ClassTypeRule>;

}  // namespace zq
