// One connection point of a connection-point container: the sinks advised on one
// outgoing interface, fired in connection order.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>
#include <algorithm>
#include <array>
#include <vector>

#include "framework/ComPtr.h"
#include "framework/Variant.h"

namespace fw {

class ConnectionPoint final : public IConnectionPoint {
public:
    // `owner` is the object's IConnectionPointContainer: it keeps the point's references.
    ConnectionPoint(IConnectionPointContainer& owner, const IID& iid) noexcept : m_owner(owner), m_iid(iid) {}
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    const IID& Iid() const noexcept { return m_iid; }
    size_t ConnectionCount() const noexcept { return m_connections.size(); }

    // Calls IDispatch::Invoke(id, DISPATCH_METHOD, LOCALE_USER_DEFAULT) on every sink in
    // connection order, `args` in source order (passed reversed, as DISPPARAMS wants);
    // the sinks' answers are not looked at. A sink may unadvise itself or others meanwhile:
    // those removed before their turn are skipped.
    template <class... A>
    void FireEvent(DISPID id, A&&... args) {
        std::array<Variant, sizeof...(A)> argv{Variant(std::forward<A>(args))...};
        std::reverse(argv.begin(), argv.end());
        FireReversed(id, argv.data(), static_cast<UINT>(argv.size()));
    }
    void FireReversed(DISPID id, Variant* reversedArgs, UINT count);

    // Calls f(I*) for every sink, with the same snapshot rule (I is this point's interface).
    template <class I, class F>
    void ForEachSink(F&& f) {
        for (const Connection& c : Snapshot())
            if (IsConnected(c.cookie)) f(static_cast<I*>(static_cast<void*>(c.sink.get())));
    }

    // IUnknown: its own identity for IUnknown/IConnectionPoint, the owner's reference count.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_owner.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_owner.Release(); }

    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    // The sink is asked for this point's IID; lacking it: CONNECT_E_CANNOTCONNECT.
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** out) override;

private:
    struct Connection {
        DWORD cookie;
        ComPtr<IUnknown> sink;  // the sink's pointer for m_iid
    };
    std::vector<Connection> Snapshot() const { return m_connections; }
    bool IsConnected(DWORD cookie) const noexcept {
        return std::any_of(m_connections.begin(), m_connections.end(),
                           [&](const Connection& c) { return c.cookie == cookie; });
    }

    IConnectionPointContainer& m_owner;
    IID m_iid;
    std::vector<Connection> m_connections;
    DWORD m_nextCookie = 1;
};

}  // namespace fw
