#pragma once
// The host's interactive frame handlers (circle centre, three points, two points).
// A started handler runs until a test control approves or cancels it, or it is closed.
#include "framework/ComObject.h"
#include "SinkPoint.h"
#include "host.h"

class FrameHandlerBase : public fw::ObjectRoot, public IFrameHandler, public ConnectionPointOf<FrameHandlerBase> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IFrameHandler>, fw::Iface<IConnectionPointContainer>,
                                          fw::Iface<IConnectionPoint>>;

    explicit FrameHandlerBase(const CLSID& clsid) : clsid_(clsid) {}
    void FinalRelease();
    SinkPoint& Sinks() { return sinks_; }

    STDMETHODIMP CreateFrameHandler(IHBXApplication* application, IZQFrame* startingFrame) override;
    STDMETHODIMP CloseFrameHandler() override;

    // The running handler (not owned), or null.
    static FrameHandlerBase* Running();
    const CLSID& Clsid() const { return clsid_; }
    // Ends the handler with FrameApproved(frame, or the starting frame when null).
    void Approve(IUnknown* frame);
    // Ends the handler with FrameHandlerCanceled.
    void Cancel();

private:
    void Stop();

    CLSID clsid_;
    SinkPoint sinks_{IID_IFrameHandlerEvents};
    fw::ComPtr<IUnknown> start_;
    bool running_ = false;
};

template <const CLSID& Class>
class FrameHandler : public FrameHandlerBase {
public:
    FrameHandler() : FrameHandlerBase(Class) {}
};

using CircleCenterFrameHandler = FrameHandler<CLSID_CircleCenterFrameHandler>;
using ThreePointsFrameHandler = FrameHandler<CLSID_ThreePointsFrameHandler>;
using TwoPointsFrameHandler = FrameHandler<CLSID_TwoPointsFrameHandler>;
