#include "validators/CZQConnectedObjectTypeValidator.h"

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/CandidateNameCheck.h"
#include "validators/ComparableToApiId.h"
#include "validators/HostObjectRef.h"
#include "validators/HostObjects.h"
#include "validators/PrototypeRule.h"
#include "validators/ValidatorText.h"

namespace {

// Every object passes while the current cell is not connected; otherwise only connected
// ones. Without a current cell or its connection state nothing passes.
bool ConnectionRuleHolds(const ApiId& id) {
    ApiId cell;
    bool cellConnected = false;
    if (!apiWmGlobalGetCurrentCell(cell) || !apiPmObjIsConnected(cell, cellConnected)) return false;
    if (!cellConnected) return true;
    bool connected = false;
    return apiPmObjIsConnected(id, connected) && connected;
}

}  // namespace

bool CZQConnectedObjectTypeValidator::PassesObjectRule(const ApiId& id) const {
    return m_typeRule.Passes(id) && ConnectionRuleHolds(id);
}

std::string CZQConnectedObjectTypeValidator::InvalidRelationText() const {
    return m_strInvalidRelation.empty() ? fw::LoadString(IDS_PROTOTYPE_INVALID) : m_strInvalidRelation;
}

STDMETHODIMP CZQConnectedObjectTypeValidator::AddType(BSTR typeString) {
    return fw::ComCall([&] { return m_typeRule.AddType(typeString); });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::AddIgnoreType(BSTR typeString) {
    return fw::ComCall([&] { return m_typeRule.AddIgnoreType(typeString); });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetErrorInvalidObject(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetInvalidObject(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetErrorEmptyName(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetEmptyName(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetErrorInvalidString(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetInvalidString(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetEmptyNameValidation(long bEmptyNameValid) {
    m_texts.SetEmptyNameValid(bEmptyNameValid);
    return S_OK;
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetOperation(IMORBComparable* pOperation) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId operation;
        if (!zq::HostObjectId(pOperation, operation)) return E_FAIL;
        m_idOperation = std::move(operation);
        return S_OK;
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetErrorInvalidRelation(BSTR errorText) {
    return fw::ComCall([&] {
        m_strInvalidRelation = fw::NarrowFromBstr(errorText);
        return S_OK;
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] {
        return zq::ValidateNameByCandidates(name, IsValid, errorText, m_texts, IDS_OBJECT_INVALID_NAME,
                                            [&](const ApiId& id) { return PassesObjectRule(id); });
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        std::string message;
        if (!zq::ComparableToApiId(pObj, id) || !PassesObjectRule(id)) {
            message = m_texts.InvalidObject();
        } else {
            const zq::PrototypeKind kind = zq::PrototypeKindOf(id);
            if (kind == zq::PrototypeKind::None || zq::PrototypeAssigned(m_idOperation, id, kind)) {
                *IsValid = 1;
                return S_OK;
            }
            message = InvalidRelationText();
        }
        zq::ErrorTextOut out(errorText);
        if (m_texts.EmptyNameValid()) {
            fw::Bstr name;
            const HRESULT hr = static_cast<IZQTypeValidator*>(this)->CreateValidName(pObj, name.receive());
            if (FAILED(hr) || name.empty()) return out.SetEmpty();
        }
        return out.Set(message);
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        if (!REPrivateName::setForExistObj(fw::NarrowFromBstr(name), id) || !PassesObjectRule(id)) return E_FAIL;
        fw::ComPtr<IMORBComparable> object = zq::ConvertItem(id);
        if (!object) return E_FAIL;
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQConnectedObjectTypeValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        std::string name;
        if (!zq::ComparableToApiId(pObj, id) || !apiWmObjGetDisplayName(id, name)) return E_FAIL;
        return fw::NarrowToBstrOut(name, pName);
    });
}
