// Host object references (ITApiObj) as the validators read, make and hand them out.
#pragma once
#include <string>

#include "HostApi.h"
#include "framework/ComPtr.h"

namespace zq {

// True when `object` (may be null) is a host object reference.
bool IsHostObjectReference(IMORBComparable* object);
// The id of a host object reference; false for null, any other comparable, or an id the
// host cannot read (`id` is then untouched).
bool HostObjectId(IMORBComparable* object, ApiId& id);
// The reference of the existing object whose private name is `name`: E_FAIL when the name
// resolves to nothing or no reference can be made.
HRESULT ReferenceForName(const std::string& name, ApiId& id, fw::ComPtr<ITApiObj>& reference);
// The reference of the object `id`, for an id already looked up: E_FAIL when none is made.
HRESULT ReferenceForId(const ApiId& id, fw::ComPtr<ITApiObj>& reference);

// Behaviours the default and the always validators share (module state already set).
// Valid for any host object reference; otherwise string 112.
HRESULT ValidateHostObject(IMORBComparable* object, long* isValid, BSTR* errorText);
// The reference of the object a name resolves to, handed out as it is.
HRESULT CreateObjectForName(BSTR name, IMORBComparable** object);

}  // namespace zq
