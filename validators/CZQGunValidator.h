/*
 * Declares a validator whose verdicts depend on a list its callers maintain: the add and remove
 * methods edit the set of ids, and the other interface methods consult it through IsGun.
 */
#pragma once
// Weld guns: devices with a tool centre point frame, less the objects put on the
// exclusion list.
#include <unordered_set>

#include "ApiId.h"
#include "common/ApiIdHash.h"
#include "framework/ComObject.h"
#include "validators/IZQExcludedObjectTypeValidator.h"

class CZQGunValidator : public fw::ObjectRoot, public IZQExcludedObjectTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQExcludedObjectTypeValidator, IZQTypeValidator>>;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

    STDMETHODIMP AddExcludedObject(IMORBComparable* pObj) override;
    STDMETHODIMP RemoveExcludedObject(IMORBComparable* pObj) override;

private:
    // The starting bucket count for the set, not a limit on how many objects can be excluded.
    static constexpr std::size_t kBuckets = 64;
    bool IsGun(const ApiId& id) const;

    // Holds ids rather than interface pointers, so excluding an object keeps no COM reference to
    // it.
    std::unordered_set<ApiId, ApiIdHasher> m_excluded{kBuckets};
};
