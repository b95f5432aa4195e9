/*
 * Extends the type filter with a connection rule that depends on the current cell and with a
 * prototype check against the operation given to SetOperation. PassesObjectRule joins the type and
 * connection rules, and ValidateObject runs it before the prototype check, so the first stage that
 * fails picks the message. The operation and the relation text are kept between calls and should
 * be set before validating.
 */
#include "validators/CZQConnectedObjectTypeValidator.h"

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/ComparableToApiId.h"
#include "validators/HostObjectRef.h"
#include "validators/PrototypeRule.h"
#include "validators/ValidatorText.h"

namespace {

// Every object passes while the current cell is not connected; otherwise only connected
// ones. Without a current cell or its connection state nothing passes.
bool ConnectionRuleHolds(const ApiId& id) {
    ApiId cell;
    bool cellConnected = false;
    // The cell is queried on each call and nothing is cached, so the verdict for the same object
    // can change with the current cell or its connection state.
    if (!apiWmGlobalGetCurrentCell(cell) || !apiPmObjIsConnected(cell, cellConnected)) return false;
    if (!cellConnected) return true;
    bool connected = false;
    // An object whose connection state cannot be read counts as not connected.
    return apiPmObjIsConnected(id, connected) && connected;
}

}  // namespace

CZQConnectedObjectTypeValidator::CZQConnectedObjectTypeValidator()
    : TypeFilterValidator(zq::ObjectTypeRule(), IDS_OBJECT_INVALID_NAME) {}

bool CZQConnectedObjectTypeValidator::PassesObjectRule(const ApiId& id) const {
    // The type rule goes first, so the host is not asked about connections for an object of the
    // wrong type.
    return TypeRule().Passes(id) && ConnectionRuleHolds(id);
}

std::string CZQConnectedObjectTypeValidator::InvalidRelationText() const {
    // The default is chosen when the message is needed, so storing an empty text brings the
    // built-in one back.
    return m_strInvalidRelation.empty() ? fw::LoadString(IDS_PROTOTYPE_INVALID) : m_strInvalidRelation;
}

STDMETHODIMP CZQConnectedObjectTypeValidator::SetOperation(IMORBComparable* pOperation) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId operation;
        if (!zq::HostObjectId(pOperation, operation)) return E_FAIL;
        // Reached only with a resolved id; a failed call leaves the previous operation in force.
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

STDMETHODIMP CZQConnectedObjectTypeValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        std::string message;
        if (!zq::ComparableToApiId(pObj, id) || !PassesObjectRule(id)) {
            message = Texts().InvalidObject();
        } else {
            const zq::PrototypeKind kind = zq::PrototypeKindOf(id);
            // An object that is no prototype is accepted here without looking at the operation, so
            // it passes even when none was set.
            if (kind == zq::PrototypeKind::None || zq::PrototypeAssigned(m_idOperation, id, kind)) {
                *IsValid = 1;
                return S_OK;
            }
            message = InvalidRelationText();
        }
        // Both kinds of refusal leave through here with *IsValid still 0; only the message
        // differs.
        return RefuseObject(pObj, errorText, [&] { return message; });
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
