/*
 * Keeps the sinks advised on one interface and calls them in cookie order. Advise appends a slot,
 * Unadvise empties one, and CompactIfSparse later removes the empty ones. The fire depth ties
 * these together: while it is above zero, slots keep their indices and unadvised sinks are parked
 * in m_unadvised, which the outermost EndFire lets go. Enumeration works on a snapshot, so later
 * changes to the list do not affect it.
 */
#include "framework/ConnectionPoint.h"

#include <memory>

#include "framework/Enumerator.h"
#include "framework/Hresult.h"

namespace fw {
namespace {

struct ConnectionsPolicy {
    using Stored = CONNECTDATA;
    using Elem = CONNECTDATA;
    // Each copy handed out carries its own reference, which the receiver must release.
    static CONNECTDATA CopyOut(const CONNECTDATA& c) noexcept {
        if (c.pUnk) c.pUnk->AddRef();
        return c;
    }
};

// Holds the snapshot's own references.
struct ConnectionList {
    std::vector<CONNECTDATA> items;
    ~ConnectionList() {
        for (CONNECTDATA& c : items)
            if (c.pUnk) c.pUnk->Release();
    }
};

}  // namespace

void ConnectionPoint::FireReversed(DISPID id, Variant* reversedArgs, UINT count) {
    DISPPARAMS params{};
    // With no arguments the array is empty, so there is no first element whose address could be
    // taken.
    params.rgvarg = count ? const_cast<VARIANTARG*>(&reversedArgs[0].get()) : nullptr;
    params.cArgs = count;
    ForEachSink<IDispatch>([&](IDispatch* disp) {
        Variant ignored;
        (void)disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, ignored.receive(), nullptr,
                           nullptr);
    });
}

void ConnectionPoint::EndFire() noexcept {
    // A nested fire takes the depth from 2 to 1 and returns here, because the outer loop still
    // walks the slots by index.
    if (--m_fireDepth > 0) return;
    CompactIfSparse();
    // Released once the list is consistent again: a release may re-enter the point.
    std::vector<ComPtr<IUnknown>> released;
    released.swap(m_unadvised);
}

void ConnectionPoint::CompactIfSparse() noexcept {
    // With 5 slots and 2 live, 3 empty ones outnumber the live and are erased; with 4 slots and 2
    // live nothing happens. Erasing keeps the cookie order that Unadvise searches by.
    if (m_fireDepth > 0 || m_connections.size() - m_live <= m_live) return;
    std::erase_if(m_connections, [](const Connection& c) { return !c.sink; });
}

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppv);
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, iid);
    *iid = m_iid;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = &m_owner;
    m_owner.AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    FW_RETURN_HR_IF_NULL(E_POINTER, cookie);
    *cookie = 0;
    FW_RETURN_HR_IF_NULL(E_POINTER, sink);
    // A cookie given twice would make Unadvise end the wrong connection.
    if (m_nextCookie == 0) return CONNECT_E_ADVISELIMIT;
    return Guarded([&]() -> HRESULT {
        ComPtr<IUnknown> p;
        if (FAILED(sink->QueryInterface(m_iid, p.put_void())) || !p) return CONNECT_E_CANNOTCONNECT;
        // If this throws, the live count and the next cookie are unchanged, and the caller's
        // cookie is still 0.
        m_connections.push_back({m_nextCookie, std::move(p)});
        ++m_live;
        *cookie = m_nextCookie++;
        return S_OK;
    });
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
    // The binary search relies on ascending cookies. An emptied slot can still be found by its
    // cookie, so the sink is tested too, and a second Unadvise with the same cookie gets
    // CONNECT_E_NOCONNECTION.
    auto it = std::lower_bound(m_connections.begin(), m_connections.end(), cookie,
                               [](const Connection& c, DWORD k) { return c.cookie < k; });
    if (it == m_connections.end() || it->cookie != cookie || !it->sink) return CONNECT_E_NOCONNECTION;
    if (m_fireDepth > 0) {
        return Guarded([&]() -> HRESULT {
            m_unadvised.push_back(nullptr);  // room first: the slot is emptied only if it can be kept
            m_unadvised.back() = std::move(it->sink);
            --m_live;
            return S_OK;
        });
    }
    // The sink is released after the list is consistent again: its release may re-enter.
    ComPtr<IUnknown> sink = std::move(it->sink);
    --m_live;
    CompactIfSparse();
    sink.reset();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        auto list = std::make_shared<ConnectionList>();
        // m_live equals the number of slots with a sink, so the pushes below need no reallocation
        // that could fail midway.
        list->items.reserve(m_live);
        for (const Connection& c : m_connections) {
            if (!c.sink) continue;
            list->items.push_back({c.sink.get(), c.cookie});
            c.sink->AddRef();
        }
        // Aliasing pointer: the enumerator sees the vector, the list owns the references.
        std::shared_ptr<const std::vector<CONNECTDATA>> items(list, &list->items);
        return Enumerator<IEnumConnections, ConnectionsPolicy>::Make(std::move(items), out);
    });
}

}  // namespace fw
