// Accepted and ignored server class types of the class-type validator: an object passes a
// listed class when its own class is that class or derives from it.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <vector>

#include "HostApi.h"

namespace zq {

class ClassTypeRule {
public:
    ClassTypeRule();

    // A server class name; E_FAIL, nothing added, when the host does not know it.
    HRESULT AddType(BSTR className) { return Add(m_accepted, className); }
    HRESULT AddIgnoreType(BSTR className) { return Add(m_ignored, className); }

    // An empty accepted list accepts every object; an object whose class the host cannot
    // tell passes no listed class.
    bool AcceptedTest(const ApiId& id) const;
    bool IgnoredTest(const ApiId& id) const;
    bool Passes(const ApiId& id) const { return AcceptedTest(id) && !IgnoredTest(id); }

private:
    static HRESULT Add(std::vector<int>& list, BSTR className);
    static bool DerivesFromListed(const ApiId& id, const std::vector<int>& list);

    std::vector<int> m_accepted;
    std::vector<int> m_ignored;
};

}  // namespace zq
