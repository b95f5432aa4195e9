/*
 * Accepts a name if at least one object bearing it passes the caller's test, since several objects
 * may share a display name.
 */
#include "validators/CandidateNameCheck.h"

#include <string>
#include <vector>

#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/TextConv.h"
#include "validators/ValidatorText.h"

namespace zq {

namespace {
constexpr std::size_t kInitialCandidateCapacity = 64;
}

HRESULT ValidateNameByCandidates(BSTR name, long* isValid, BSTR* errorText, const TypeValidatorTexts& texts,
                                 UINT noCandidateTextId, const std::function<bool(const ApiId&)>& passes) {
    FW_RETURN_IF_FAILED(CheckVerdictOut(isValid, errorText));
    *isValid = 0;
    const std::string narrow = fw::NarrowFromBstr(name);
    bool rejected = false;
    ApiId named;
    ApiId root;
    // Only the success of this lookup matters; the id it finds is not used, as the candidates come
    // from the root database.
    if (REPrivateName::setForExistObj(narrow, named) && apiGlobalGetCurrentRootDatabase(root)) {
        std::vector<ApiId> candidates;
        candidates.reserve(kInitialCandidateCapacity);
        if (apiDatabaseGetObjectsByDisplayName(root, fw::ToWide(narrow), candidates)) {
            for (const ApiId& candidate : candidates) {
                if (passes(candidate)) {
                    *isValid = 1;
                    return S_OK;
                }
                // Remembers that objects were found but refused. With two candidates both failing,
                // the invalid-string text is used; with none, the caller's noCandidateTextId.
                rejected = true;
            }
        }
    }
    ErrorTextOut out(errorText);
    if (!narrow.empty()) {
        return out.Set(rejected ? FormatWithName(texts.InvalidString(), narrow)
                                : MessageWithName(noCandidateTextId, narrow));
    }
    // Reached only when the lookup accepted nothing, so an empty name is valid here by setting
    // alone.
    if (texts.EmptyNameValid()) {
        *isValid = 1;
        return out.SetEmpty();
    }
    return out.Set(FormatNoArg(texts.EmptyName()));
}

}  // namespace zq
