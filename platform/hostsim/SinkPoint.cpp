/*
 * Keeps each advised sink as its iid_ interface, the pointer Fire later casts, under a cookie
 * counted up from 1.
 */
#include "SinkPoint.h"

#include <algorithm>
#include <olectl.h>

HRESULT SinkPoint::Advise(IUnknown* sink, DWORD* cookie) {
    FW_RETURN_HR_IF_NULL(E_POINTER, cookie);
    *cookie = 0;
    FW_RETURN_HR_IF_NULL(E_POINTER, sink);
    fw::ComPtr<IUnknown> itf;
    if (FAILED(sink->QueryInterface(iid_, itf.put_void()))) return CONNECT_E_CANNOTCONNECT;
    sinks_.push_back({next_, std::move(itf)});
    *cookie = next_++;
    return S_OK;
}

HRESULT SinkPoint::Unadvise(DWORD cookie) {
    const auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    // Holds the reference until after the erase, so a sink that calls back while being released
    // finds the list whole.
    fw::ComPtr<IUnknown> released = std::move(it->sink);
    sinks_.erase(it);
    return S_OK;
}
