#include "validators/CZQNewMirvexObjValidator.h"

#include "HostApi.h"
#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/ValidatorText.h"

namespace {

// Without a current cell or modelling scope nothing can be known to be free.
bool IsFreeInCurrentScope(const std::string& name) {
    ApiId cell, scope;
    if (!apiWmGlobalGetCurrentCell(cell) || !apitCellGetModelingScope(cell, scope)) return false;
    return REPrivateName::setForNewObjUnderCollection(scope, name);
}

bool NamesTransientObject(const std::string& name) {
    ApiId id;
    bool persistent = true;
    return REPrivateName::setForExistObj(name, id) && apiObjGetPersistenceState(id, persistent) && !persistent;
}

}  // namespace

STDMETHODIMP CZQNewMirvexObjValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        const std::string text = fw::NarrowFromBstr(name);
        zq::ErrorTextOut error(errorText);
        if (text.empty()) return error.Set(zq::Message(IDS_EMPTY_NAME));
        if (IsFreeInCurrentScope(text)) {
            *IsValid = 1;
            return S_OK;
        }
        // A transient object's name may be taken over: valid, with an empty text.
        if (NamesTransientObject(text)) {
            *IsValid = 1;
            return error.SetEmpty();
        }
        return error.Set(zq::MessageWithName(IDS_NAME_EXISTS, text));
    });
}
