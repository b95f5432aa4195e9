/*
 * Keeps accepted and ignored host types as two filters and reads an object's type anew for each
 * test; an object whose type cannot be read is never ignored.
 */
#include "validators/ObjectTypeRule.h"

#include "framework/Bstr.h"

namespace zq {

HRESULT ObjectTypeRule::Add(ApiObjTypeFilter& filter, BSTR typeName) {
    ApiObjType type;
    if (!apiGlobalSetTypeFromTransientString(fw::NarrowFromBstr(typeName), type)) return E_FAIL;
    filter.addType(type.value());
    return S_OK;
}

bool ObjectTypeRule::AcceptedTest(const ApiId& id) const {
    ApiObjType type;
    if (apiObjGetType(id, type) && m_accepted.isPassFilter(type.value())) return true;
    int listed = 0;
    m_accepted.getTypesLength(listed);
    if (listed == 0) return true;
    if (!m_bWaiveUnloaded) return false;
    bool loaded = false;
    // With one type listed and the waiver on, a loaded object of another type is refused, while an
    // unloaded one, or one the query fails for, passes.
    return !(apiGlobalDoesObjectExist(id, loaded) && loaded);
}

bool ObjectTypeRule::IgnoredTest(const ApiId& id) const {
    ApiObjType type;
    return apiObjGetType(id, type) && m_ignored.isPassFilter(type.value());
}

}  // namespace zq
