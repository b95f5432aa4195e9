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
    size_t ConnectionCount() const noexcept { return m_live; }

    // Calls IDispatch::Invoke(id, DISPATCH_METHOD, LOCALE_USER_DEFAULT) on every sink in
    // connection order, `args` in source order (passed reversed, as DISPPARAMS wants);
    // the sinks' answers are not looked at. During a fire a sink may unadvise itself or
    // others (those removed before their turn are skipped), advise new sinks (called from
    // the next fire on) and fire again.
    template <class... A>
    void FireEvent(DISPID id, A&&... args) {
        std::array<Variant, sizeof...(A)> argv{Variant(std::forward<A>(args))...};
        std::reverse(argv.begin(), argv.end());
        FireReversed(id, argv.data(), static_cast<UINT>(argv.size()));
    }
    void FireReversed(DISPID id, Variant* reversedArgs, UINT count);

    // Calls f(I*) for every sink, by the same rules (I is this point's interface).
    template <class I, class F>
    void ForEachSink(F&& f) {
        const FireScope scope(*this);
        // Sinks advised from here on sit beyond `end`; the slots before it stay in place
        // until the outermost fire ends.
        const size_t end = m_connections.size();
        for (size_t i = 0; i < end; ++i)
            if (IUnknown* sink = m_connections[i].sink.get()) f(static_cast<I*>(static_cast<void*>(sink)));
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
    // In cookie order, which is advise order: cookies only grow. Unadvise empties a slot
    // rather than removing it, so that the indices of the fires running stay right and no
    // unadvise shifts the rest; empty slots go when no fire runs and they outnumber the
    // live ones.
    struct Connection {
        DWORD cookie;
        ComPtr<IUnknown> sink;  // the sink's pointer for m_iid; null once unadvised
    };
    // The fires running now (fires nest when a sink fires again).
    class FireScope {
    public:
        explicit FireScope(ConnectionPoint& point) noexcept : m_point(point) { ++m_point.m_fireDepth; }
        ~FireScope() { m_point.EndFire(); }
        FireScope(const FireScope&) = delete;
        FireScope& operator=(const FireScope&) = delete;

    private:
        ConnectionPoint& m_point;
    };
    void EndFire() noexcept;
    void CompactIfSparse() noexcept;

    IConnectionPointContainer& m_owner;
    IID m_iid;
    std::vector<Connection> m_connections;
    size_t m_live = 0;  // slots with a sink
    unsigned m_fireDepth = 0;
    // Sinks unadvised during a fire: released when the outermost fire ends, so that a sink
    // being called stays alive through its call.
    std::vector<ComPtr<IUnknown>> m_unadvised;
    DWORD m_nextCookie = 1;  // 0 once every cookie has been given out
};

}  // namespace fw
