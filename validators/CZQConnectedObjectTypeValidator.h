#pragma once
// A type-filter validator that also demands a connected object while the current cell is
// connected, and, for a picked part or resource prototype, its assignment to the set
// operation.
#include <string>

#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "validators/ObjectTypeRule.h"
#include "validators/TypeValidatorTexts.h"

class CZQConnectedObjectTypeValidator : public fw::ObjectRoot,
                                        public fw::Dispatch<IZQObjectTypeValidator>,
                                        public IZQTypeValidator,
                                        public IZQOperationRelationValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQObjectTypeValidator, IDispatch>, fw::Iface<IZQTypeValidator>,
                                          fw::Iface<IZQOperationRelationValidator>>;

    // IZQObjectTypeValidator
    STDMETHODIMP AddType(BSTR typeString) override;
    STDMETHODIMP AddIgnoreType(BSTR typeString) override;
    STDMETHODIMP SetErrorInvalidObject(BSTR errorText) override;
    STDMETHODIMP SetErrorEmptyName(BSTR errorText) override;
    STDMETHODIMP SetErrorInvalidString(BSTR errorText) override;
    STDMETHODIMP SetEmptyNameValidation(long bEmptyNameValid) override;

    // IZQOperationRelationValidator
    STDMETHODIMP SetOperation(IMORBComparable* pOperation) override;
    STDMETHODIMP SetErrorInvalidRelation(BSTR errorText) override;

    // IZQTypeValidator. Only ValidateObject makes the prototype demand.
    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    // The display name of any host object, whether or not the rules accept it.
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    // The type rule, then the connection rule.
    bool PassesObjectRule(const ApiId& id) const;
    std::string InvalidRelationText() const;

    zq::ObjectTypeRule m_typeRule;
    zq::TypeValidatorTexts m_texts;
    std::string m_strInvalidRelation;
    ApiId m_idOperation;
};
