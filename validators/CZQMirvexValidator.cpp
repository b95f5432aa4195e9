#include "validators/CZQMirvexValidator.h"

#include "HostApi.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

STDMETHODIMP CZQMirvexValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        const std::string text = fw::NarrowFromBstr(name);
        ApiId id;
        if (REPrivateName::setForExistObj(text, id) && !id.isNull()) {
            *IsValid = 1;
            return S_OK;
        }
        return zq::ErrorTextOut(errorText).Set(text.empty() ? zq::Message(IDS_EMPTY_NAME)
                                                            : zq::MessageWithName(IDS_INVALID_NAME, text));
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
        if (!zq::HostObjectId(pObj, id) || !apitObjGetDisplayName(id, display)) return E_FAIL;
        return fw::NarrowToBstrOut(display.getName(), pName);
    });
}
