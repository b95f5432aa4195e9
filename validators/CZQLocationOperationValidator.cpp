/*
 * Accepts objects whose type passes a filter filled in the constructor, less one further kind once
 * FilterUnprojectWeldLocationTask has been called. IsLocationOperation makes that decision for the
 * validating and creating methods. They differ in what they feed it: ValidateName tries the
 * objects that carry the name in the current cell, while CreateValidObject judges the single
 * object the name resolves to.
 */
#include "validators/CZQLocationOperationValidator.h"

#include <vector>

#include "HostApi.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

namespace {

constexpr auto kLocationOperation = static_cast<ApiObjType::Type>(100);
constexpr auto kRefusedLocationKind = static_cast<ApiObjType::Type>(9);

}  // namespace

// IsLocationOperation relies on this entry: it is the kind the filter is asked to let through.
CZQLocationOperationValidator::CZQLocationOperationValidator() { m_typeFilter.addType(kLocationOperation); }

STDMETHODIMP CZQLocationOperationValidator::FilterUnprojectWeldLocationTask() {
    return fw::ComCall([&]() -> HRESULT {
        // Only a flag is set, so repeated calls are harmless and the stricter rule applies to
        // checks made afterwards.
        m_refuseType9 = true;
        return S_OK;
    });
}

STDMETHODIMP CZQLocationOperationValidator::FilterOutViaLocations() { return S_OK; }

bool CZQLocationOperationValidator::IsLocationOperation(const ApiId& id) const {
    // An unreadable type is no location operation.
    ApiObjType type;
    if (!apiObjGetType(id, type) || !m_typeFilter.isPassFilter(type.value())) return false;
    // The refused kind is compared by exact value after the filter has passed the type. A type of
    // 9 that got through the filter is accepted while the flag is off and refused once it is on.
    return !(m_refuseType9 && type.value() == kRefusedLocationKind);
}

STDMETHODIMP CZQLocationOperationValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        const std::string text = fw::NarrowFromBstr(name);
        bool someRefused = false;
        ApiId id, cell;
        std::vector<ApiId> ids;
        // The id found here only proves that the name exists; the verdict comes from the objects
        // in `ids`. Without a current cell the search is not made and the name is refused.
        if (REPrivateName::setForExistObj(text, id) && apiWmGlobalGetCurrentCell(cell) &&
            apiWmGetObjectsByDisplayName(cell, text, ids)) {
            // Display names need not be unique, so one suitable object is enough: if two of three
            // namesakes are refused and the third fits, the name is valid.
            for (const ApiId& candidate : ids) {
                if (IsLocationOperation(candidate)) {
                    *IsValid = 1;
                    return S_OK;
                }
                someRefused = true;
            }
        }
        zq::ErrorTextOut error(errorText);
        if (text.empty()) return error.Set(zq::Message(IDS_LOCOP_MISSING));
        // A set flag means objects were found but none fitted. It stays false when the name did
        // not resolve, there was no cell, or the search failed or came back empty.
        return error.Set(zq::MessageWithName(someRefused ? IDS_LOCOP_NOT_LOCOP : IDS_OBJECT_INVALID_NAME, text));
    });
}

STDMETHODIMP CZQLocationOperationValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        // The id must be obtained first, as the type query reads it; either failure ends in the
        // same message.
        if (zq::HostObjectId(pObj, id) && IsLocationOperation(id)) {
            *IsValid = 1;
            return S_OK;
        }
        return zq::ErrorTextOut(errorText).Set(zq::Message(IDS_LOCOP_INVALID));
    });
}

STDMETHODIMP CZQLocationOperationValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        fw::ComPtr<ITApiObj> reference;
        // Fills both the id and the reference, so the type check below judges the very object that
        // would be handed out.
        FW_RETURN_IF_FAILED(zq::ReferenceForName(fw::NarrowFromBstr(name), id, reference));
        if (!IsLocationOperation(id)) return E_FAIL;  // the reference goes with `reference`
        *ppObj = reference.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQLocationOperationValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        std::string display;
        // Unlike the name check, this looks at one object only. A missing id, a refused type and
        // an unreadable name all give E_FAIL, and pName is not written.
        if (!zq::HostObjectId(pObj, id) || !IsLocationOperation(id) || !apiWmObjGetDisplayName(id, display))
            return E_FAIL;
        return fw::NarrowToBstrOut(display, pName);
    });
}
