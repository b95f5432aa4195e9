#pragma once
// The target of a new operation of a given type: a compound operation or the operations
// root under which such a child can be created and, when an object to be simulated is set,
// which can take it as a simulated prototype assignment. The operations root is typed and
// shown under the operation-root name.
#include <optional>
#include <string>

#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "validators/InnerObjectTypeValidator.h"

class CZQNewOpTarValidator : public fw::ObjectRoot, public IZQNewOpTarValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQNewOpTarValidator, IZQTypeValidator>>;

    // Makes the inner validator for types 67 and 61; without it the validator still lives.
    HRESULT FinalConstruct();

    // IZQTypeValidator. Until initialize every target is refused with "目标无效".
    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

    // IZQNewOpTarValidator
    STDMETHODIMP initialize(long pNewOpType) override;
    STDMETHODIMP SetOperationRootName(BSTR pNewOpType) override;
    STDMETHODIMP GetOperationRootName(BSTR* pNewOpType) override;
    STDMETHODIMP SetObject(IMORBComparable* pObject) override;

private:
    HRESULT Judge(IMORBComparable* object, long* isValid, zq::ErrorTextOut& out) const;
    zq::ObjectJudge Judgement() const;
    // A non-empty name equal (case-sensitive) to the operation-root name.
    bool IsRootName(BSTR name) const;
    // The operations root (`root`) judged as an object; false when it or its reference
    // cannot be had.
    bool RootPasses(zq::ErrorTextOut& out, ApiId& root) const;

    std::string m_strRootName;
    std::optional<ApiObjType> m_newOpType;
    zq::InnerObjectTypeValidator m_inner;
    ApiId m_idObject;
};
