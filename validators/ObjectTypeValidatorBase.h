// The object-type validator and its unloaded sibling: existing host objects whose type is
// accepted and not ignored. The two differ only in the options given here.
#pragma once
#include "validators/ObjectTypeRule.h"
#include "validators/TypeFilterValidator.h"

namespace zq {

class ObjectTypeValidatorBase : public TypeFilterValidator<ObjectTypeRule> {
public:
    // IZQTypeValidator
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

protected:
    struct Options {
        bool waiveUnloaded;     // objects not known to be loaded skip the accepted types
        bool nameInObjectText;  // "%s" of the invalid-object text becomes the display name
    };
    explicit ObjectTypeValidatorBase(Options options);
    ~ObjectTypeValidatorBase() = default;

private:
    bool m_bNameInObjectText;
};

}  // namespace zq
