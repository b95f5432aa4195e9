#pragma once
// A grid cell attribute holding one host object (user attribute 113 of a list row). Styles
// clone their attributes on every copy; each clone holds a reference of its own.
#include <memory>
#include <string>

#include "HostApi.h"
#include "framework/ComPtr.h"
#include "gridkit/CGXAbstractUserAttribute.h"

class CGXStyle;

class CUiZQComparableItem : public CGXAbstractUserAttribute {
public:
    // The attribute id under which a row's object is kept.
    static constexpr WORD kAttributeId = 113;

    explicit CUiZQComparableItem(IMORBComparable* pObj) : m_pObj(pObj) {}

    std::unique_ptr<CGXAbstractUserAttribute> Clone() const override;
    // No text of its own: the row shows the object's name as its value.
    std::string GetValue() const override { return {}; }
    // Held objects compare by identity.
    bool IsEmpty() const override { return !m_pObj; }
    bool IsEqual(const CGXAbstractUserAttribute& other) const override;

    // The held object (possibly null), AddRef'd; a null ppObj does nothing.
    void GetComparable(IMORBComparable** ppObj) const;

    // The object of a style's attribute 113; null when the style has none.
    static fw::ComPtr<IMORBComparable> ObjectOf(const CGXStyle& style);

private:
    fw::ComPtr<IMORBComparable> m_pObj;
};
