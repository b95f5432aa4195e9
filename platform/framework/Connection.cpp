/*
 * Looks up a source's connection point, advises a sink on it and keeps the point and cookie as a
 * pair. Advise and move assignment both go through reset first, so one object holds at most one
 * advise at a time.
 */
#include "framework/Connection.h"

#include <utility>

#include "framework/Hresult.h"

namespace fw {

Connection::Connection(Connection&& o) noexcept
    : m_point(std::move(o.m_point)), m_cookie(std::exchange(o.m_cookie, 0)) {}

Connection& Connection::operator=(Connection&& o) noexcept {
    // Without this test, a self-move would end the very advise it is meant to keep.
    if (this != &o) {
        (void)reset();
        m_point = std::move(o.m_point);
        m_cookie = std::exchange(o.m_cookie, 0);
    }
    return *this;
}

HRESULT Connection::Advise(IUnknown* source, REFIID iid, IUnknown* sink) {
    (void)reset();
    FW_RETURN_HR_IF_NULL(E_POINTER, source);
    FW_RETURN_HR_IF_NULL(E_POINTER, sink);
    ComPtr<IConnectionPointContainer> container;
    FW_RETURN_IF_FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.put_void()));
    ComPtr<IConnectionPoint> point;
    FW_RETURN_IF_FAILED(container->FindConnectionPoint(iid, point.put()));
    FW_RETURN_HR_IF_NULL(E_FAIL, point);
    DWORD cookie = 0;
    FW_RETURN_IF_FAILED(point->Advise(sink, &cookie));
    m_point = std::move(point);
    m_cookie = cookie;
    return S_OK;
}

HRESULT Connection::reset() noexcept {
    // The local reference keeps the point alive through Unadvise, although the member is already
    // empty.
    ComPtr<IConnectionPoint> point = std::move(m_point);
    const DWORD cookie = std::exchange(m_cookie, 0);
    if (!point) return S_FALSE;
    return point->Unadvise(cookie);
}

}  // namespace fw
