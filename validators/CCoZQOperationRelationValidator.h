#pragma once
// Objects of the kinds that may be related to an operation; a picked part or resource
// prototype must also be assigned to the set operation. No type configuration.
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComObject.h"

class CCoZQOperationRelationValidator : public fw::ObjectRoot,
                                        public IZQOperationRelationValidator,
                                        public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQOperationRelationValidator>, fw::Iface<IZQTypeValidator>>;

    // IZQOperationRelationValidator. The relation message is fixed: SetErrorInvalidRelation
    // stores nothing.
    STDMETHODIMP SetOperation(IMORBComparable* pOperation) override;
    STDMETHODIMP SetErrorInvalidRelation(BSTR errorText) override;

    // IZQTypeValidator. Only ValidateObject makes the prototype demand.
    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    ApiId m_idOperation;
};
