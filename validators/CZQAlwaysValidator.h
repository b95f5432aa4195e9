#pragma once
// Any existing host object by its display name in the current database, plus one fixed
// text that is valid without an object ("*": every name).
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"

class CZQAlwaysValidator : public fw::ObjectRoot, public fw::Dispatch<IZQAlwaysValidator>, public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQAlwaysValidator, IDispatch>, fw::Iface<IZQTypeValidator>>;

    STDMETHODIMP SetAdditionalText(BSTR additionalText) override;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    bool IsAdditionalName(BSTR name) const;

    fw::Bstr m_additionalText{L"LOCATOR"};
};
