#include "validators/CZQQivObjectTypeValidator.h"

#include <string>

#include "common/PlanningCaption.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/CandidateNameCheck.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

STDMETHODIMP CZQQivObjectTypeValidator::AddType(BSTR typeString) {
    return fw::ComCall([&] { return m_classRule.AddType(typeString); });
}

STDMETHODIMP CZQQivObjectTypeValidator::AddIgnoreType(BSTR typeString) {
    return fw::ComCall([&] { return m_classRule.AddIgnoreType(typeString); });
}

STDMETHODIMP CZQQivObjectTypeValidator::SetErrorInvalidObject(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetInvalidObject(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::SetErrorEmptyName(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetEmptyName(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::SetErrorInvalidString(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetInvalidString(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::SetEmptyNameValidation(long bEmptyNameValid) {
    m_texts.SetEmptyNameValid(bEmptyNameValid);
    return S_OK;
}

STDMETHODIMP CZQQivObjectTypeValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] {
        return zq::ValidateNameByCandidates(name, IsValid, errorText, m_texts, IDS_NOT_IN_LOADED_SCOPE,
                                            [&](const ApiId& id) { return m_classRule.Passes(id); });
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        if (zq::HostObjectId(pObj, id) && m_classRule.Passes(id)) {
            *IsValid = 1;
            return S_OK;
        }
        zq::ErrorTextOut out(errorText);
        if (m_texts.EmptyNameValid()) {
            fw::Bstr name;
            const HRESULT hr = static_cast<IZQTypeValidator*>(this)->CreateValidName(pObj, name.receive());
            if (FAILED(hr) || name.empty()) return out.SetEmpty();
        }
        return out.Set(m_texts.InvalidObject());
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        fw::ComPtr<ITApiObj> object;
        FW_RETURN_IF_FAILED(zq::ReferenceForName(fw::NarrowFromBstr(name), id, object));
        if (!m_classRule.Passes(id)) return E_FAIL;
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQQivObjectTypeValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        if (!zq::HostObjectId(pObj, id) || !m_classRule.Passes(id)) return E_FAIL;
        std::string name;
        if (apiWmObjGetDisplayName(id, name) || GetPlanningObjectCaption(id, name)) {
            return fw::NarrowToBstrOut(name, pName);
        }
        // The one failure that writes: an empty name, as the null BSTR so that a caller
        // who frees nothing after a failure leaks nothing.
        *pName = nullptr;
        return E_FAIL;
    });
}
