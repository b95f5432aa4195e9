#include "framework/ConnectionPoint.h"

#include <memory>

#include "framework/Enumerator.h"
#include "framework/Hresult.h"

namespace fw {
namespace {

struct ConnectionsPolicy {
    using Stored = CONNECTDATA;
    using Elem = CONNECTDATA;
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
    params.rgvarg = count ? const_cast<VARIANTARG*>(&reversedArgs[0].get()) : nullptr;
    params.cArgs = count;
    for (const Connection& c : Snapshot()) {
        if (!IsConnected(c.cookie)) continue;
        auto* disp = static_cast<IDispatch*>(static_cast<void*>(c.sink.get()));
        Variant ignored;
        (void)disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, ignored.receive(), nullptr,
                           nullptr);
    }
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
    return Guarded([&]() -> HRESULT {
        ComPtr<IUnknown> p;
        if (FAILED(sink->QueryInterface(m_iid, p.put_void())) || !p) return CONNECT_E_CANNOTCONNECT;
        m_connections.push_back({m_nextCookie, std::move(p)});
        *cookie = m_nextCookie++;
        if (m_nextCookie == 0) m_nextCookie = 1;
        return S_OK;
    });
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [&](const Connection& c) { return c.cookie == cookie; });
    if (it == m_connections.end()) return CONNECT_E_NOCONNECTION;
    // The sink is released after the list is consistent again: its release may re-enter.
    ComPtr<IUnknown> sink = std::move(it->sink);
    m_connections.erase(it);
    sink.reset();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        auto list = std::make_shared<ConnectionList>();
        list->items.reserve(m_connections.size());
        for (const Connection& c : m_connections) {
            list->items.push_back({c.sink.get(), c.cookie});
            c.sink->AddRef();
        }
        // Aliasing pointer: the enumerator sees the vector, the list owns the references.
        std::shared_ptr<const std::vector<CONNECTDATA>> items(list, &list->items);
        return Enumerator<IEnumConnections, ConnectionsPolicy>::Make(std::move(items), out);
    });
}

}  // namespace fw
