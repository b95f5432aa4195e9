/*
 * Puts a prototype check on top of a configurable inner type validator. Setters go through
 * Configure, which makes the inner validator on demand, while SetOperation only stores an id.
 * Judge combines the two: the inner verdict first, then the host's answer for prototypes. At least
 * one setter must have been called successfully before names can be validated or turned into
 * objects.
 */
#include "validators/CZQSimulatedObjectForNewOperationValidator.h"

#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/ComparableToApiId.h"
#include "validators/PrototypeRule.h"

// Makes the inner validator at most once and hands it to the given call, whose result is returned
// as is. SetOperation does not come through here, so setting an operation alone leaves the object
// without an inner validator.
template <class F>
HRESULT CZQSimulatedObjectForNewOperationValidator::Configure(F&& forward) {
    return fw::ComCall([&]() -> HRESULT {
        // If creation fails, its error goes back to the caller and the setting is not applied.
        if (!m_inner) FW_RETURN_IF_FAILED(m_inner.Create());
        return forward(*m_inner.Config());
    });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::AddType(BSTR typeString) {
    return Configure([&](IZQObjectTypeValidator& inner) { return inner.AddType(typeString); });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::AddIgnoreType(BSTR typeString) {
    return Configure([&](IZQObjectTypeValidator& inner) { return inner.AddIgnoreType(typeString); });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::SetErrorInvalidObject(BSTR errorText) {
    return Configure([&](IZQObjectTypeValidator& inner) { return inner.SetErrorInvalidObject(errorText); });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::SetErrorEmptyName(BSTR errorText) {
    return Configure([&](IZQObjectTypeValidator& inner) { return inner.SetErrorEmptyName(errorText); });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::SetErrorInvalidString(BSTR errorText) {
    return Configure([&](IZQObjectTypeValidator& inner) { return inner.SetErrorInvalidString(errorText); });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::SetEmptyNameValidation(long bEmptyNameValid) {
    return Configure([&](IZQObjectTypeValidator& inner) { return inner.SetEmptyNameValidation(bEmptyNameValid); });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::SetOperation(IMORBComparable* pOperation) {
    return fw::ComCall([&] {
        ApiId operation;
        // An id left from an earlier operation is dropped when the new comparable yields none;
        // prototypes are then no longer checked against an operation.
        m_idOperation = zq::ComparableToApiId(pOperation, operation) ? operation : ApiId();
        return S_OK;
    });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::SetErrorInvalidRelation(BSTR) { return E_FAIL; }

// The result starts as valid, so without an inner validator the prototype check alone decides.
// With one, its refusal and text survive the early returns below, since those leave *isValid
// untouched.
HRESULT CZQSimulatedObjectForNewOperationValidator::Judge(IMORBComparable* object, long* isValid,
                                                          zq::ErrorTextOut& out) const {
    *isValid = 1;
    if (m_inner) {
        const HRESULT hr = m_inner.ValidateObject(object, isValid, out);
        if (FAILED(hr)) {
            *isValid = 0;
            return hr;
        }
    }
    ApiId id;
    // The prototype check needs an id, a set operation and a prototype. Lacking one of them, the
    // inner verdict is final: for example, an ordinary object with *isValid 1 from the inner
    // validator stays valid whatever the operation.
    if (!zq::ComparableToApiId(object, id) || m_idOperation.isNull() || !zq::IsPrototype(id)) return S_OK;
    bool can = false;
    // A failed query counts as a refusal. The verdict and text set below then replace those of the
    // inner validator, even if it had accepted the object.
    if (apiTbmCompoundOperationCanCreateChildOperationWithSimulatedPrototypeAssignment(m_idOperation, id, can) && can) {
        return S_OK;
    }
    *isValid = 0;
    return out.Set(zq::Message(IDS_PROTOTYPE_INVALID));
}

// Captures this unowned, so the function is usable only while the validator lives.
zq::ObjectJudge CZQSimulatedObjectForNewOperationValidator::Judgement() const {
    return
        [this](IMORBComparable* object, long* isValid, zq::ErrorTextOut& out) { return Judge(object, isValid, out); };
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::ValidateObject(IMORBComparable* pObj, long* IsValid,
                                                                        BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        zq::ErrorTextOut out(errorText);
        // No reset of *IsValid is needed beforehand, because Judge writes it as its first step.
        return Judge(pObj, IsValid, out);
    });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        if (!m_inner) return E_FAIL;
        zq::ErrorTextOut out(errorText);
        // The object found for the name is put through Judge, so a well-formed name can still be
        // refused for the prototype it denotes.
        return m_inner.ValidateNameThenObject(name, IsValid, out, Judgement());
    });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        if (!m_inner) return E_FAIL;
        // Uses the same judge as ValidateName, keeping creation and validation under one rule.
        return m_inner.CreateJudgedObject(name, ppObj, Judgement());
    });
}

STDMETHODIMP CZQSimulatedObjectForNewOperationValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        // The set operation plays no part here: a prototype it cannot take may still be given a
        // name.
        return m_inner.CreateValidName(pObj, pName);
    });
}
