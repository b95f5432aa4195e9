#pragma once
// A type-filter validator that also demands a connected object while the current cell is
// connected, and, for a picked part or resource prototype, its assignment to the set
// operation.
#include <string>

#include "validators/ObjectTypeRule.h"
#include "validators/TypeFilterValidator.h"

class CZQConnectedObjectTypeValidator : public zq::TypeFilterValidator<zq::ObjectTypeRule>,
                                        public IZQOperationRelationValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQObjectTypeValidator, IDispatch>, fw::Iface<IZQTypeValidator>,
                                          fw::Iface<IZQOperationRelationValidator>>;

    CZQConnectedObjectTypeValidator();

    // IZQOperationRelationValidator
    STDMETHODIMP SetOperation(IMORBComparable* pOperation) override;
    STDMETHODIMP SetErrorInvalidRelation(BSTR errorText) override;

    // IZQTypeValidator. Only ValidateObject makes the prototype demand.
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    // The display name of any host object, whether or not the rules accept it.
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    // The type rule, then the connection rule.
    bool PassesObjectRule(const ApiId& id) const override;
    std::string InvalidRelationText() const;

    std::string m_strInvalidRelation;
    ApiId m_idOperation;
};
