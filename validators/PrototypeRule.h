// Part and resource prototypes, and whether one is assigned to an operation.
#pragma once
#include "HostApi.h"

namespace zq {

inline constexpr int kPartPrototypeType = 143;
inline constexpr int kResourcePrototypeType = 144;

enum class PrototypeKind { None, Part, Resource };

// From the object's type: resource tried first; None when the type cannot be read.
PrototypeKind PrototypeKindOf(const ApiId& id);
inline bool IsPrototype(const ApiId& id) { return PrototypeKindOf(id) != PrototypeKind::None; }

// The prototype is assigned (or simulated) on the operation or assigned to one of its
// ancestors; a null operation and an object that is no prototype fail.
bool PrototypeAssigned(const ApiId& operation, const ApiId& object, PrototypeKind kind);

}  // namespace zq
