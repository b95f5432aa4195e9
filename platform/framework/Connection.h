// One advise on one connection point: the point and its cookie, owned together.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include "framework/ComPtr.h"

namespace fw {

class Connection {
public:
    Connection() noexcept = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept;
    Connection& operator=(Connection&& o) noexcept;
    ~Connection() { (void)reset(); }

    // Finds `source`'s connection point for `iid` and advises `sink` on it. Any failure
    // (no container, no such point, a refused advise) leaves the connection empty. A
    // connection already held is ended first.
    HRESULT Advise(IUnknown* source, REFIID iid, IUnknown* sink);

    // Unadvises; the connection is empty before the point is called, so a sink called back
    // meanwhile sees it ended, and stays empty whatever the point answers. S_FALSE when empty.
    HRESULT reset() noexcept;

    bool connected() const noexcept { return m_point != nullptr; }
    explicit operator bool() const noexcept { return connected(); }
    DWORD cookie() const noexcept { return m_cookie; }

private:
    ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
};

}  // namespace fw
