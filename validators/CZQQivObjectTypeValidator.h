#pragma once
// Existing host objects whose server class derives from an accepted class and from no
// ignored one; AddType and AddIgnoreType take server class names. Objects are judged as
// host object references only.
#include "validators/ClassTypeRule.h"
#include "validators/TypeFilterValidator.h"

class CZQQivObjectTypeValidator : public zq::TypeFilterValidator<zq::ClassTypeRule> {
public:
    CZQQivObjectTypeValidator();

    // IZQTypeValidator
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    // The host object reference of the name, made before the class is judged.
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    // Fails with a null name written when the object has neither display name nor caption.
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;
};
