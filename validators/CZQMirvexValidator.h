#pragma once
// The default validator every name control makes for itself: any existing host object.
#include "ZQControls.h"
#include "framework/ComObject.h"

class CZQMirvexValidator : public fw::ObjectRoot, public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQTypeValidator>>;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;
};
