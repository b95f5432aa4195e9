/*
 * Accepts host objects of two operation types, narrowed by two switches. ValidateName and
 * ValidateObject each get an id and leave the decision to IsWeldLocation, which reads the switches
 * at the time of the call. Creating an object or a name does not consult them. Set the filters
 * before validating, as earlier verdicts are not revisited.
 */
#include "validators/CZQWeldLocationTaskValidator.h"

#include "HostApi.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

namespace {

constexpr int kWeldLocationOperation = 71;
constexpr int kViaLocationOperation = 70;

}  // namespace

STDMETHODIMP CZQWeldLocationTaskValidator::FilterUnprojectWeldLocationTask() {
    return fw::ComCall([&]() -> HRESULT {
        // One-way: nothing in the class sets this back to false.
        m_projectedOnly = true;
        return S_OK;
    });
}

STDMETHODIMP CZQWeldLocationTaskValidator::FilterOutViaLocations() {
    return fw::ComCall([&]() -> HRESULT {
        m_refuseViaLocations = true;
        return S_OK;
    });
}

bool CZQWeldLocationTaskValidator::IsWeldLocation(const ApiId& id) const {
    ApiObjType type;
    // The id is tested before the host is asked for its type; an object whose type cannot be read
    // is refused.
    if (!id.isValid() || !apiObjGetType(id, type)) return false;
    switch (static_cast<int>(type.value())) {
    case kWeldLocationOperation: {
        // The projection query is made only when the filter is on. With it on, a type-71 object
        // passes only if the query succeeds and reports it projected; a type-70 object is not
        // affected.
        if (!m_projectedOnly) return true;
        bool projected = false;
        return apiTbmWeldLocationOperationIsProjected(id, projected) && projected;
    }
    case kViaLocationOperation: return !m_refuseViaLocations;
    default: return false;
    }
}

STDMETHODIMP CZQWeldLocationTaskValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        const std::string text = fw::NarrowFromBstr(name);
        ApiId id;
        // A name that resolves to an object of another kind is refused with the same text as one
        // that resolves to nothing.
        if (REPrivateName::setForExistObj(text, id) && IsWeldLocation(id)) {
            *IsValid = 1;
            return S_OK;
        }
        return zq::ErrorTextOut(errorText).Set(text.empty() ? zq::Message(IDS_EMPTY_NAME)
                                                            : zq::MessageWithName(IDS_WELD_INVALID, text));
    });
}

STDMETHODIMP CZQWeldLocationTaskValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        // Two refusals with separate texts: this one means no host id could be had, the next that
        // the object is of the wrong kind. Both return the result of setting the text, with
        // *IsValid left at 0.
        if (!zq::HostObjectId(pObj, id)) return zq::ErrorTextOut(errorText).Set(zq::Message(IDS_NOT_HOST_OBJECT));
        if (!IsWeldLocation(id)) return zq::ErrorTextOut(errorText).Set(zq::Message(IDS_WELD_INVALID));
        *IsValid = 1;
        return S_OK;
    });
}

STDMETHODIMP CZQWeldLocationTaskValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    // Any object of the name: the kind is judged by ValidateName and ValidateObject.
    return fw::ComCall([&] { return zq::CreateObjectForName(name, ppObj); });
}

STDMETHODIMP CZQWeldLocationTaskValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        std::string display;
        // The kind is not checked, so an object that ValidateObject refuses can still be given its
        // display name.
        if (!zq::HostObjectId(pObj, id) || !apiObjGetDisplayName(id, display)) return E_FAIL;
        return fw::NarrowToBstrOut(display, pName);
    });
}
