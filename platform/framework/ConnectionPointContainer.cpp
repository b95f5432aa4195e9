/*
 * Builds one connection point per interface ID, in the order given, and lets clients find a point
 * by ID or enumerate them all. The container owns the points, while references taken on a point
 * are counted on the container itself.
 */
#include "framework/ConnectionPointContainer.h"

#include "framework/Enumerator.h"
#include "framework/Hresult.h"

namespace fw {
namespace {

struct PointsPolicy {
    using Stored = ComPtr<IConnectionPoint>;
    using Elem = IConnectionPoint*;
    static IConnectionPoint* CopyOut(const ComPtr<IConnectionPoint>& p) noexcept {
        IConnectionPoint* out = nullptr;
        p.copy_to(&out);
        return out;
    }
};

}  // namespace

ConnectionPointContainer::ConnectionPointContainer(std::initializer_list<const IID*> iids) {
    m_points.reserve(iids.size());
    // Points are neither copyable nor movable, so each gets its own allocation, and its address
    // stays fixed for the container's lifetime.
    for (const IID* iid : iids) m_points.push_back(std::make_unique<ConnectionPoint>(*this, *iid));
}

ConnectionPoint* ConnectionPointContainer::FindPoint(REFIID iid) noexcept {
    // If an ID was listed twice, the first point wins.
    for (auto& p : m_points)
        if (p->Iid() == iid) return p.get();
    return nullptr;
}

STDMETHODIMP ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        auto items = std::make_shared<std::vector<ComPtr<IConnectionPoint>>>();
        for (auto& p : m_points) items->emplace_back(p.get());
        return Enumerator<IEnumConnectionPoints, PointsPolicy>::Make(std::move(items), out);
    });
}

STDMETHODIMP ConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    ConnectionPoint* p = FindPoint(iid);
    if (!p) return CONNECT_E_NOCONNECTION;
    *out = p;
    // This reaches the container's own count, so a caller holding just the point keeps the whole
    // object alive.
    p->AddRef();
    return S_OK;
}

}  // namespace fw
