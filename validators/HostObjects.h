// Owned host references and comparables made from object ids.
#pragma once
#include "HostApi.h"
#include "framework/ComPtr.h"

namespace zq {

// The host's comparable for an object (CSlwConvertor); null when it gives none.
fw::ComPtr<IMORBComparable> ConvertItem(const ApiId& id);
// The host object reference of an object; null when it gives none.
fw::ComPtr<ITApiObj> ApiObjOf(const ApiId& id);

}  // namespace zq
