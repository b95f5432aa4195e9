/*
 * Takes an object for a gun when the host reports it as a device with a TCPF and its id is not in
 * m_excluded. IsGun is the one test behind the validating and creating methods, which differ in
 * how they obtain the id and how they report a refusal: an error text in the first case, success
 * with an empty result in the second. The exclusion methods change the set that IsGun reads, so
 * they affect the calls that follow.
 */
#include "validators/CZQGunValidator.h"

#include "HostApi.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

bool CZQGunValidator::IsGun(const ApiId& id) const {
    bool isGun = false;
    apitDeviceIsDeviceWithTCPF(id, isGun);  // a failed query leaves "no gun"
    return isGun && !m_excluded.contains(id);
}

STDMETHODIMP CZQGunValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        const std::string text = fw::NarrowFromBstr(name);
        ApiId id;
        // Kept apart from the gun test because the message depends on it: an existing object that
        // is no gun gets IDS_GUN_INVALID_NAME, a name without an object IDS_OBJECT_INVALID_NAME.
        const bool resolved = REPrivateName::setForExistObj(text, id);
        if (resolved && IsGun(id)) {
            *IsValid = 1;
            return S_OK;
        }
        zq::ErrorTextOut error(errorText);
        // Tested before the named messages, since an empty text leaves nothing to quote.
        if (text.empty()) return error.Set(zq::Message(IDS_GUN_MISSING));
        return error.Set(zq::MessageWithName(resolved ? IDS_GUN_INVALID_NAME : IDS_OBJECT_INVALID_NAME, text));
    });
}

STDMETHODIMP CZQGunValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        if (zq::HostObjectId(pObj, id) && IsGun(id)) {
            *IsValid = 1;
            return S_OK;
        }
        return zq::ErrorTextOut(errorText).Set(zq::Message(IDS_GUN_INVALID));
    });
}

STDMETHODIMP CZQGunValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        fw::ComPtr<ITApiObj> reference;
        // A name that cannot be resolved returns the helper's failure code, which lets the caller
        // tell it from an object that is no gun.
        FW_RETURN_IF_FAILED(zq::ReferenceForName(fw::NarrowFromBstr(name), id, reference));
        // An object that is no gun: S_OK with no object (the reference is dropped here).
        *ppObj = IsGun(id) ? reference.detach() : nullptr;
        return S_OK;
    });
}

STDMETHODIMP CZQGunValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        // E_FAIL here means that the object yielded no id, not that it was refused.
        if (!zq::HostObjectId(pObj, id)) return E_FAIL;
        // Known object but no gun, or no name: S_OK with no name.
        ApiName display;
        if (!IsGun(id) || !apitObjGetDisplayName(id, display)) {
            *pName = nullptr;
            return S_OK;
        }
        return fw::NarrowToBstrOut(display.getName(), pName);
    });
}

STDMETHODIMP CZQGunValidator::AddExcludedObject(IMORBComparable* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId id;
        // An object without an id is skipped and still gives S_OK. Adding the same object twice
        // keeps one entry, so a single removal undoes both.
        if (zq::HostObjectId(pObj, id)) m_excluded.insert(id);
        return S_OK;
    });
}

STDMETHODIMP CZQGunValidator::RemoveExcludedObject(IMORBComparable* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId id;
        // Erasing an id that is not in the set changes nothing.
        if (zq::HostObjectId(pObj, id)) m_excluded.erase(id);
        return S_OK;
    });
}
