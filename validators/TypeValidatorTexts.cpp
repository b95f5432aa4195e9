/*
 * Stores the host's texts in narrow form and falls back to the string table on reading, not on
 * setting, so setting an empty text brings the default back.
 */
#include "validators/TypeValidatorTexts.h"

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"

namespace zq {

void TypeValidatorTexts::SetInvalidObject(BSTR text) { m_strInvalidObject = fw::NarrowFromBstr(text); }
void TypeValidatorTexts::SetEmptyName(BSTR text) { m_strEmptyName = fw::NarrowFromBstr(text); }
void TypeValidatorTexts::SetInvalidString(BSTR text) { m_strInvalidString = fw::NarrowFromBstr(text); }

std::string TypeValidatorTexts::EmptyName() const {
    return m_strEmptyName.empty() ? fw::LoadString(IDS_OBJECT_NAME_EMPTY) : m_strEmptyName;
}

// No placeholder is filled in here; a "%s" in either text is left to the caller.
std::string TypeValidatorTexts::InvalidObject() const {
    return m_strInvalidObject.empty() ? fw::LoadString(IDS_OBJECT_TYPE_INVALID) : m_strInvalidObject;
}

}  // namespace zq
