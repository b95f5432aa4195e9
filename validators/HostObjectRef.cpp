/*
 * Recognises host object references by whether a comparable answers for ITApiObj, and makes new
 * ones from a private name or an id. A name is resolved to an id first, so both routes end in
 * ReferenceForId.
 */
#include "validators/HostObjectRef.h"

#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "resources/resource.h"
#include "validators/ValidatorText.h"

namespace zq {

bool IsHostObjectReference(IMORBComparable* object) {
    return object && fw::ComPtr<IMORBComparable>(object).try_query<ITApiObj>();
}

bool HostObjectId(IMORBComparable* object, ApiId& id) {
    if (!object) return false;
    auto reference = fw::ComPtr<IMORBComparable>(object).try_query<ITApiObj>();
    return reference && ITApiObj2ApiId(reference.get(), id);
}

HRESULT ReferenceForName(const std::string& name, ApiId& id, fw::ComPtr<ITApiObj>& reference) {
    if (!REPrivateName::setForExistObj(name, id)) return E_FAIL;
    return ReferenceForId(id, reference);
}

HRESULT ReferenceForId(const ApiId& id, fw::ComPtr<ITApiObj>& reference) {
    ITApiObj* made = nullptr;
    const bool ok = ApiId2ITApiObj(id, made);
    // Attached before the result is tested, so that a pointer returned alongside a failure is
    // still owned and released.
    reference = fw::ComPtr<ITApiObj>::attach(made);
    return ok && reference ? S_OK : E_FAIL;
}

HRESULT ValidateHostObject(IMORBComparable* object, long* isValid, BSTR* errorText) {
    FW_RETURN_IF_FAILED(CheckVerdictOut(isValid, errorText));
    *isValid = 0;
    // Only the interface counts here; whether the host can read the id behind it is not asked,
    // unlike in HostObjectId.
    if (IsHostObjectReference(object)) {
        *isValid = 1;
        return S_OK;
    }
    return ErrorTextOut(errorText).Set(Message(IDS_NOT_HOST_OBJECT));
}

HRESULT CreateObjectForName(BSTR name, IMORBComparable** object) {
    FW_RETURN_HR_IF_NULL(E_POINTER, object);
    ApiId id;
    fw::ComPtr<ITApiObj> reference;
    // The caller's pointer is written only after this succeeds.
    FW_RETURN_IF_FAILED(ReferenceForName(fw::NarrowFromBstr(name), id, reference));
    *object = reference.detach();
    return S_OK;
}

}  // namespace zq
