/*
 * Lets a grid style carry a host object: the holder is cloned with the style, and ObjectOf takes
 * the object out again with a reference for the caller.
 */
#include "naming/CUiZQComparableItem.h"

#include "gridkit/CGXStyle.h"

std::unique_ptr<CGXAbstractUserAttribute> CUiZQComparableItem::Clone() const {
    return std::make_unique<CUiZQComparableItem>(m_pObj.get());
}

bool CUiZQComparableItem::IsEqual(const CGXAbstractUserAttribute& other) const {
    const auto* item = dynamic_cast<const CUiZQComparableItem*>(&other);
    return item && item->m_pObj.get() == m_pObj.get();
}

void CUiZQComparableItem::GetComparable(IMORBComparable** ppObj) const {
    if (!ppObj) return;
    *ppObj = nullptr;
    (void)m_pObj.copy_to(ppObj);
}

fw::ComPtr<IMORBComparable> CUiZQComparableItem::ObjectOf(const CGXStyle& style) {
    fw::ComPtr<IMORBComparable> object;
    // Casting the address gives null, not an exception, when the attribute has another type.
    if (const auto* item = dynamic_cast<const CUiZQComparableItem*>(&style.GetUserAttribute(kAttributeId)))
        item->GetComparable(object.put());
    return object;
}
