#pragma once
// Names for objects yet to be made: a name is good when it is free in the current cell's
// modelling scope, or when it belongs to a transient object.
#include "ZQControls.h"
#include "framework/ComObject.h"

class CZQNewMirvexObjValidator : public fw::ObjectRoot, public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQTypeValidator>>;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    // There are no objects to judge yet: E_NOTIMPL, nothing written.
    STDMETHODIMP ValidateObject(IMORBComparable*, long*, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP CreateValidObject(BSTR, IMORBComparable**) override { return E_NOTIMPL; }
    STDMETHODIMP CreateValidName(IMORBComparable*, BSTR*) override { return E_NOTIMPL; }
};
