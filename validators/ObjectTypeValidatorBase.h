// The object-type validator and its unloaded sibling: existing host objects whose type is
// accepted and not ignored. The two differ only in the options given here.
#pragma once
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "validators/ObjectTypeRule.h"
#include "validators/TypeValidatorTexts.h"

namespace zq {

class ObjectTypeValidatorBase : public fw::ObjectRoot,
                                public fw::Dispatch<IZQObjectTypeValidator>,
                                public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQObjectTypeValidator, IDispatch>, fw::Iface<IZQTypeValidator>>;

    // IZQObjectTypeValidator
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
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

protected:
    struct Options {
        bool waiveUnloaded;      // objects not known to be loaded skip the accepted types
        bool nameInObjectText;   // "%s" of the invalid-object text becomes the display name
    };
    explicit ObjectTypeValidatorBase(Options options) noexcept;
    ~ObjectTypeValidatorBase() = default;

private:
    ObjectTypeRule m_typeRule;
    TypeValidatorTexts m_texts;
    bool m_bNameInObjectText;
};

}  // namespace zq
