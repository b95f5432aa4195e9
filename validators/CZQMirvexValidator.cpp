/*
 * Judges names and objects by what the host can resolve, with no test of their type. Both name
 * checks run through Validate, which turns a name into an id and, when asked, a host reference as
 * well. Nothing is kept between calls, so they can come in any order.
 */
#include "validators/CZQMirvexValidator.h"

#include "HostApi.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

HRESULT CZQMirvexValidator::Validate(BSTR name, long* isValid, BSTR* errorText, fw::ComPtr<ITApiObj>* object) {
    FW_RETURN_IF_FAILED(zq::CheckVerdictOut(isValid, errorText));
    *isValid = 0;
    const std::string text = fw::NarrowFromBstr(name);
    ApiId id;
    if (REPrivateName::setForExistObj(text, id) && !id.isNull()) {
        *isValid = 1;
        // Failing to make the reference does not undo the verdict: the caller then gets S_OK,
        // *isValid 1 and a null object, so validity alone does not promise an object.
        if (object && FAILED(zq::ReferenceForId(id, *object))) object->reset();
        return S_OK;
    }
    return zq::ErrorTextOut(errorText).Set(text.empty() ? zq::Message(IDS_EMPTY_NAME)
                                                        : zq::MessageWithName(IDS_INVALID_NAME, text));
}

STDMETHODIMP CZQMirvexValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] { return Validate(name, IsValid, errorText, nullptr); });
}

STDMETHODIMP CZQMirvexValidator::ValidateNameToObject(BSTR name, long* IsValid, BSTR* errorText,
                                                      IMORBComparable** ppObj) {
    // Nulled before any check can fail, so a refused name or an early error leaves no stale
    // pointer with the caller.
    FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
    *ppObj = nullptr;
    return fw::ComCall([&]() -> HRESULT {
        fw::ComPtr<ITApiObj> object;
        FW_RETURN_IF_FAILED(Validate(name, IsValid, errorText, &object));
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQMirvexValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] { return zq::ValidateHostObject(pObj, IsValid, errorText); });
}

STDMETHODIMP CZQMirvexValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&] { return zq::CreateObjectForName(name, ppObj); });
}

STDMETHODIMP CZQMirvexValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        ApiName display;
        // Both the id and its display name are needed; if either is missing, *pName is left
        // unwritten.
        if (!zq::HostObjectId(pObj, id) || !apitObjGetDisplayName(id, display)) return E_FAIL;
        return fw::NarrowToBstrOut(display.getName(), pName);
    });
}
