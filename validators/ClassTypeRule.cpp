/*
 * Judges objects by their server class. Configured names are turned into class type numbers when
 * added, so later tests need no name look-up. Ignoring wins: with A accepted and its subclass B
 * ignored, an A object passes and a B object is refused.
 */
#include "validators/ClassTypeRule.h"

#include <algorithm>

#include "framework/Bstr.h"

namespace zq {

namespace {
constexpr std::size_t kInitialClassCapacity = 64;
}

ClassTypeRule::ClassTypeRule() {
    m_accepted.reserve(kInitialClassCapacity);
    m_ignored.reserve(kInitialClassCapacity);
}

HRESULT ClassTypeRule::Add(std::vector<int>& list, BSTR className) {
    int classType = 0;
    if (!CNttPpClassTypesWrapper::the().ClassNameToClassTypeId(fw::NarrowFromBstr(className), classType)) return E_FAIL;
    list.push_back(classType);
    return S_OK;
}

bool ClassTypeRule::DerivesFromListed(const ApiId& id, const std::vector<int>& list) {
    int classType = 0;
    // An unreadable class matches nothing, which refuses the object when accepted classes are
    // listed but never counts as ignored.
    if (!CQivObjServices::the().getType(id, classType)) return false;
    auto& classes = CNttPpClassTypesWrapper::the();
    return std::any_of(list.begin(), list.end(),
                       [&](int listed) { return classes.IsDerivedFromClass(classType, listed); });
}

bool ClassTypeRule::AcceptedTest(const ApiId& id) const {
    return m_accepted.empty() || DerivesFromListed(id, m_accepted);
}

bool ClassTypeRule::IgnoredTest(const ApiId& id) const {
    return !m_ignored.empty() && DerivesFromListed(id, m_ignored);
}

}  // namespace zq
