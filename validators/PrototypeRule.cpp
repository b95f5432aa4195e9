/*
 * Classifies an object as a resource or part prototype by its type; the kind then selects which
 * pair of assignment queries is asked. PrototypeAssigned does not check the kind against the
 * object, so callers pass the one PrototypeKindOf gave for it.
 */
#include "validators/PrototypeRule.h"

namespace zq {

PrototypeKind PrototypeKindOf(const ApiId& id) {
    ApiObjType type;
    if (!apiObjGetType(id, type)) return PrototypeKind::None;
    // Tested first, so a type that answers to both counts as a resource.
    if (type.isOfType(static_cast<ApiObjType::Type>(kResourcePrototypeType))) return PrototypeKind::Resource;
    if (type.isOfType(static_cast<ApiObjType::Type>(kPartPrototypeType))) return PrototypeKind::Part;
    return PrototypeKind::None;
}

bool PrototypeAssigned(const ApiId& operation, const ApiId& object, PrototypeKind kind) {
    if (operation.isNull()) return false;
    switch (kind) {
    case PrototypeKind::Resource:
        return apiTbmOperationIsResourcePrototypeAssignedOrSimulated(operation, object) ||
               apiTbmOperationIsResourcePrototypeAssignedToAncestor(operation, object);
    case PrototypeKind::Part:
        return apiTbmOperationIsPartPrototypeAssignedOrSimulated(operation, object) ||
               apiTbmOperationIsPartPrototypeAssignedToAncestor(operation, object);
    case PrototypeKind::None: break;
    }
    return false;
}

}  // namespace zq
