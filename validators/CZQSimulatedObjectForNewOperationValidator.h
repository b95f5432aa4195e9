#pragma once
// The objects an inner object-type validator accepts, except part or resource prototypes
// that the set compound operation cannot take as the simulated prototype of a new child
// operation. Configured like an object-type validator; the inner validator is made on the
// first configuration call.
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "validators/InnerObjectTypeValidator.h"

class CZQSimulatedObjectForNewOperationValidator : public fw::ObjectRoot,
                                                   public fw::Dispatch<IZQObjectTypeValidator>,
                                                   public IZQOperationRelationValidator,
                                                   public IZQTypeValidator {
public:
    // IDispatch is not answered.
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQObjectTypeValidator>, fw::Iface<IZQOperationRelationValidator>,
                                          fw::Iface<IZQTypeValidator>>;

    // IZQObjectTypeValidator, forwarded to the inner validator.
    STDMETHODIMP AddType(BSTR typeString) override;
    STDMETHODIMP AddIgnoreType(BSTR typeString) override;
    STDMETHODIMP SetErrorInvalidObject(BSTR errorText) override;
    STDMETHODIMP SetErrorEmptyName(BSTR errorText) override;
    STDMETHODIMP SetErrorInvalidString(BSTR errorText) override;
    STDMETHODIMP SetEmptyNameValidation(long bEmptyNameValid) override;

    // IZQOperationRelationValidator. Any comparable that names an object sets the
    // operation; one that does not clears it. The relation message is fixed: E_FAIL.
    STDMETHODIMP SetOperation(IMORBComparable* pOperation) override;
    STDMETHODIMP SetErrorInvalidRelation(BSTR errorText) override;

    // IZQTypeValidator. Without an inner validator only ValidateObject answers (with the
    // own check alone); the others fail with E_FAIL.
    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    template <class F>
    HRESULT Configure(F&& forward);
    HRESULT Judge(IMORBComparable* object, long* isValid, zq::ErrorTextOut& out) const;
    zq::ObjectJudge Judgement() const;

    ApiId m_idOperation;
    zq::InnerObjectTypeValidator m_inner;
};
