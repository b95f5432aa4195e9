/*
 * Applies one class rule, PassesObjectRule, to objects that arrive as references or as names. Each
 * method first obtains a host id and then asks the rule, so an object without an id never reaches
 * it. Accepted types and message texts are held by the base.
 */
#include "validators/CZQQivObjectTypeValidator.h"

#include <string>

#include "common/PlanningCaption.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

CZQQivObjectTypeValidator::CZQQivObjectTypeValidator()
    : TypeFilterValidator(zq::ClassTypeRule(), IDS_NOT_IN_LOADED_SCOPE) {}

STDMETHODIMP CZQQivObjectTypeValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        if (zq::HostObjectId(pObj, id) && PassesObjectRule(id)) {
            *IsValid = 1;
            return S_OK;
        }
        // Having no host id and failing the class rule end in the same refusal, so the caller
        // cannot tell them apart by the verdict.
        return RefuseObject(pObj, errorText, [&] { return Texts().InvalidObject(); });
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        fw::ComPtr<ITApiObj> object;
        FW_RETURN_IF_FAILED(zq::ReferenceForName(fw::NarrowFromBstr(name), id, object));
        // A refused object is released by the ComPtr and *ppObj stays unwritten; ownership passes
        // to the caller only through detach.
        if (!PassesObjectRule(id)) return E_FAIL;
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        if (!zq::HostObjectId(pObj, id) || !PassesObjectRule(id)) return E_FAIL;
        std::string name;
        // The caption is a fallback, asked for only when the host gives no display name.
        if (apiWmObjGetDisplayName(id, name) || GetPlanningObjectCaption(id, name)) {
            return fw::NarrowToBstrOut(name, pName);
        }
        // The one failure that writes: an empty name, as the null BSTR so that a caller
        // who frees nothing after a failure leaks nothing.
        *pName = nullptr;
        return E_FAIL;
    });
}
