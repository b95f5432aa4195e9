#pragma once
// One connection point: the sinks advised for one interface, in advise order.
#include <ocidl.h>
#include <olectl.h>
#include <vector>
#include "framework/ComObject.h"
#include "framework/Hresult.h"

class SinkPoint {
public:
    explicit SinkPoint(const IID& iid) : iid_(iid) {}

    const IID& Iid() const { return iid_; }
    HRESULT Advise(IUnknown* sink, DWORD* cookie);
    HRESULT Unadvise(DWORD cookie);

    // Calls `fire(Itf*)` on a snapshot of the sinks, so a sink may unadvise while called.
    template <class Itf, class F>
    void Fire(F&& fire) {
        std::vector<fw::ComPtr<IUnknown>> sinks;
        for (const auto& s : sinks_) sinks.push_back(s.sink);
        for (const auto& s : sinks) fire(reinterpret_cast<Itf*>(s.get()));
    }
    size_t Count() const { return sinks_.size(); }

private:
    struct Sink {
        DWORD cookie;
        fw::ComPtr<IUnknown> sink;  // the sink's interface for iid_
    };
    IID iid_;
    std::vector<Sink> sinks_;
    DWORD next_ = 1;
};

// A container of one connection point, on the owner's SinkPoint (Owner::Sinks()).
template <class Owner>
class ConnectionPointOf : public IConnectionPointContainer, public IConnectionPoint {
public:
    STDMETHODIMP GetConnectionInterface(IID* iid) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, iid);
        *iid = Point().Iid();
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        *out = this;
        Hold();
        return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override { return Point().Advise(sink, cookie); }
    STDMETHODIMP Unadvise(DWORD cookie) override { return Point().Unadvise(cookie); }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** out) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        *out = nullptr;
        if (riid != Point().Iid()) return CONNECT_E_NOCONNECTION;
        *out = this;
        Hold();
        return S_OK;
    }

private:
    void Hold() { static_cast<IConnectionPoint*>(this)->AddRef(); }
    SinkPoint& Point() { return static_cast<Owner*>(this)->Sinks(); }
};
