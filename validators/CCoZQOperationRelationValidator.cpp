/*
 * Decides whether an object may be related to an operation, first by its host type and then, for a
 * picked prototype, by its assignment. Names and objects are both turned into an id, and
 * PassesKindRule is the gate that the validating and creating methods share. SetOperation supplies
 * the operation that ValidateObject checks prototypes against, so it belongs before that call; the
 * other methods do not use it.
 */
#include "validators/CCoZQOperationRelationValidator.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/HostObjects.h"
#include "validators/PrototypeRule.h"
#include "validators/ValidatorText.h"

namespace {

constexpr std::array<int, 3> kRelatableKinds = {192, 1, 39};
constexpr std::array<int, 3> kRefusedOperationKinds = {73, 205, 232};
constexpr std::array<int, 3> kRefusedScopeKinds = {265, 277, 276};
constexpr int kPartAppearanceType = 122;

bool IsOfAny(const ApiObjType& type, const std::array<int, 3>& kinds) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](int kind) { return type.isOfType(static_cast<ApiObjType::Type>(kind)); });
}

// Devices, resources and plain objects, except operations of some kinds, sub-components,
// blocks under a component scope, modelling scopes, pick and place operations and part
// appearances that have a static logical appearance.
bool PassesKindRule(const ApiId& id) {
    bool isSub = false;
    // The && lets the call finish before isSub is read again. A failed query counts as "no
    // sub-component" and so does not refuse the object.
    isSub = apiWmComponentIsSubComponent(id, isSub) && isSub;
    ApiObjType type;
    if (!apiObjGetType(id, type)) return false;
    bool isBlock = false;
    // Only the flag tells; it stays false when the host cannot say.
    AppLowestLevelIsBlockUnderComponentScope(id, type, isBlock);
    if (!IsOfAny(type, kRelatableKinds)) return false;
    // One type can match a relatable kind and a refused kind at once; the refusal wins, whatever
    // the first list said.
    if (IsOfAny(type, kRefusedOperationKinds) || isSub || isBlock || IsOfAny(type, kRefusedScopeKinds)) return false;
    if (type.isOfType(static_cast<ApiObjType::Type>(kPartAppearanceType))) {
        ApiId logical;
        // Only the success of the lookup matters: finding a logical appearance refuses the object,
        // and the id that was found is not used.
        return !apiTbmPartPhysicalAppearanceGetStaticLogicalAppearance(id, logical);
    }
    return true;
}

bool NamedObjectPasses(BSTR name, ApiId& id) {
    // The name must resolve first, because that step fills the id the kind rule reads.
    return REPrivateName::setForExistObj(fw::NarrowFromBstr(name), id) && PassesKindRule(id);
}

}  // namespace

STDMETHODIMP CCoZQOperationRelationValidator::SetOperation(IMORBComparable* pOperation) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId operation;
        // Resolving into a local keeps the earlier operation in place when the new object yields
        // no id.
        if (!zq::HostObjectId(pOperation, operation)) return E_FAIL;
        m_idOperation = std::move(operation);
        return S_OK;
    });
}

STDMETHODIMP CCoZQOperationRelationValidator::SetErrorInvalidRelation(BSTR) { return S_OK; }

STDMETHODIMP CCoZQOperationRelationValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        ApiId id;
        *IsValid = NamedObjectPasses(name, id) ? 1 : 0;
        if (*IsValid) return S_OK;
        const std::string narrow = fw::NarrowFromBstr(name);
        zq::ErrorTextOut out(errorText);
        // An empty name gets the general message, as there is no name to put into the other one.
        return out.Set(narrow.empty() ? zq::Message(IDS_OBJECT_INVALID)
                                      : zq::MessageWithName(IDS_OBJECT_INVALID_NAME, narrow));
    });
}

STDMETHODIMP CCoZQOperationRelationValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        zq::ErrorTextOut out(errorText);
        ApiId id;
        if (!zq::HostObjectId(pObj, id) || !PassesKindRule(id)) return out.Set(zq::Message(IDS_OBJECT_INVALID));
        const zq::PrototypeKind kind = zq::PrototypeKindOf(id);
        // Objects that are no prototype skip the operation check. For a prototype the answer
        // depends on m_idOperation, which stays a default ApiId until SetOperation has succeeded.
        if (kind != zq::PrototypeKind::None && !zq::PrototypeAssigned(m_idOperation, id, kind)) {
            return out.Set(zq::Message(IDS_PROTOTYPE_INVALID));
        }
        *IsValid = 1;
        return S_OK;
    });
}

STDMETHODIMP CCoZQOperationRelationValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        if (!NamedObjectPasses(name, id)) return E_FAIL;
        fw::ComPtr<ITApiObj> object = zq::ApiObjOf(id);
        if (!object) return E_FAIL;
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP CCoZQOperationRelationValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        ApiName name;
        // The kind rule applies here too: an object that would be refused gives E_FAIL even if it
        // has a display name.
        if (!zq::HostObjectId(pObj, id) || !PassesKindRule(id) || !apitObjGetDisplayName(id, name)) return E_FAIL;
        return fw::NarrowToBstrOut(name.getName(), pName);
    });
}
