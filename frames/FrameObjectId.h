// The object id behind a host object reference handed to a frame.
#pragma once
#include "HostApi.h"

namespace zq {

// Converts `object` (not null) into a temporary: `id` is written only when the host
// converted it, so a refused conversion never leaves a partial id behind.
bool ReadFrameObjectId(ITApiObj* object, ApiId& id);

}  // namespace zq
