// The host object id behind any comparable: a host object reference or a task comparable.
#pragma once
#include "HostApi.h"

namespace zq {

// True when `comparable` (may be null) names a host object; `id` is written only then.
bool ComparableToApiId(IMORBComparable* comparable, ApiId& id);

}  // namespace zq
