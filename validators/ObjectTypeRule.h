// Accepted and ignored host object types of a type-filter validator.
#pragma once
#include <windows.h>
#include <ole2.h>

#include "HostApi.h"

namespace zq {

class ObjectTypeRule {
public:
    // With `waiveUnloaded`, an object that is not known to be loaded is not held to the
    // accepted types.
    explicit ObjectTypeRule(bool waiveUnloaded = false) noexcept : m_bWaiveUnloaded(waiveUnloaded) {}

    // A host type name; E_FAIL, nothing added, when the host does not know it.
    HRESULT AddType(BSTR typeName) { return Add(m_accepted, typeName); }
    HRESULT AddIgnoreType(BSTR typeName) { return Add(m_ignored, typeName); }

    // The object's type is accepted (or nothing is listed); with the waiver, also any
    // object the host does not report as existing and loaded.
    bool AcceptedTest(const ApiId& id) const;
    bool IgnoredTest(const ApiId& id) const;
    // Accepted and not ignored; a refused object is not tested further.
    bool Passes(const ApiId& id) const { return AcceptedTest(id) && !IgnoredTest(id); }

private:
    static HRESULT Add(ApiObjTypeFilter& filter, BSTR typeName);

    ApiObjTypeFilter m_accepted;
    ApiObjTypeFilter m_ignored;
    bool m_bWaiveUnloaded;
};

}  // namespace zq
