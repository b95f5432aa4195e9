// The name check of the type-filter validators.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <functional>

#include "HostApi.h"
#include "validators/TypeValidatorTexts.h"

namespace zq {

// Valid when the name gives an existing object by its private name and one of the current
// root database's objects with that display name passes `passes` (tried in the host's
// order, stopping at the first that passes). Refused: a non-empty name whose candidates
// all failed gets the invalid-string text, one without candidates `noCandidateTextId`
// (both with the name for its "%s"); an empty name gets the empty-name text, or counts as
// valid with an empty text when the texts say so. E_POINTER, nothing written, for a null
// out pointer.
HRESULT ValidateNameByCandidates(BSTR name, long* isValid, BSTR* errorText, const TypeValidatorTexts& texts,
                                 UINT noCandidateTextId, const std::function<bool(const ApiId&)>& passes);

}  // namespace zq
