// IConnectionPointContainer over an ordered list of connection points. A class derives
// from it, names it in its interface table (fw::Iface<IConnectionPointContainer>) and
// lists its outgoing interfaces in order:
//     CZQThing() : fw::ConnectionPointContainer({&IID_IPropertyNotifySink, &DIID__IZQThingEvents}) {}
//     Point(1).FireEvent(1, row, col);
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/ConnectionPoint.h"

namespace fw {

class ConnectionPointContainer : public IConnectionPointContainer {
public:
    ConnectionPoint& Point(size_t index) noexcept { return *m_points[index]; }
    // Null when the container has no point for `iid`.
    ConnectionPoint* FindPoint(REFIID iid) noexcept;

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

protected:
    explicit ConnectionPointContainer(std::initializer_list<const IID*> iids);
    ~ConnectionPointContainer() = default;

private:
    std::vector<std::unique_ptr<ConnectionPoint>> m_points;
};

}  // namespace fw
