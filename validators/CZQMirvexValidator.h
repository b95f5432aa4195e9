#pragma once
// The default validator every name control makes for itself: any existing host object.
#include <string>

#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "validators/IZQNameResolvingValidator.h"

class CZQMirvexValidator : public fw::ObjectRoot, public IZQNameResolvingValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQNameResolvingValidator, IZQTypeValidator>>;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

    STDMETHODIMP ValidateNameToObject(BSTR name, long* IsValid, BSTR* errorText, IMORBComparable** ppObj) override;

private:
    // The verdict on `name`, and with `object` the reference of an accepted one.
    static HRESULT Validate(BSTR name, long* isValid, BSTR* errorText, fw::ComPtr<ITApiObj>* object);
};
