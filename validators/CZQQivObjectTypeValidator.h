#pragma once
// Existing host objects whose server class derives from an accepted class and from no
// ignored one. Objects are judged as host object references only.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "validators/ClassTypeRule.h"
#include "validators/TypeValidatorTexts.h"

class CZQQivObjectTypeValidator : public fw::ObjectRoot,
                                  public fw::Dispatch<IZQObjectTypeValidator>,
                                  public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQObjectTypeValidator, IDispatch>, fw::Iface<IZQTypeValidator>>;

    // IZQObjectTypeValidator: AddType and AddIgnoreType take server class names.
    STDMETHODIMP AddType(BSTR typeString) override;
    STDMETHODIMP AddIgnoreType(BSTR typeString) override;
    STDMETHODIMP SetErrorInvalidObject(BSTR errorText) override;
    STDMETHODIMP SetErrorEmptyName(BSTR errorText) override;
    STDMETHODIMP SetErrorInvalidString(BSTR errorText) override;
    STDMETHODIMP SetEmptyNameValidation(long bEmptyNameValid) override;

    // IZQTypeValidator
    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    // Fails with a null name written when the object has neither display name nor caption.
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    zq::ClassTypeRule m_classRule;
    zq::TypeValidatorTexts m_texts;
};
