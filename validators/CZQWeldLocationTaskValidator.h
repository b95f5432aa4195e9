/*
 * Declares a validator whose verdicts depend on the object's type and two switches, both read by
 * one private check. The switches are set through one interface and the verdicts asked for through
 * the other, on the same object.
 */
#pragma once
// Weld location operations (optionally projected ones only) and via locations (unless
// told to refuse them).
#include "ApiId.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"

class CZQWeldLocationTaskValidator : public fw::ObjectRoot,
                                     public fw::Dispatch<IZQWeldLocationTaskValidator>,
                                     public IZQTypeValidator {
public:
    using Interfaces =
        fw::InterfaceTable<fw::Iface<IZQWeldLocationTaskValidator, IDispatch>, fw::Iface<IZQTypeValidator>>;

    STDMETHODIMP FilterUnprojectWeldLocationTask() override;
    STDMETHODIMP FilterOutViaLocations() override;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    // Also false when the id is invalid or its type cannot be read.
    bool IsWeldLocation(const ApiId& id) const;

    // Both switches start off, so unprojected weld locations and via locations are accepted until
    // the matching filter method is called.
    bool m_projectedOnly = false;
    bool m_refuseViaLocations = false;
};
