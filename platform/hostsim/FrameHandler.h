#pragma once
// The host's interactive frame handlers (circle centre, three points, two points).
// A started handler runs until a test control cancels it or it is closed; it may approve
// frames meanwhile, any number of times.
#include "framework/ComObject.h"
#include "framework/ConnectionPointContainer.h"
#include "host.h"

// Its one connection point is _IFrameHandlerEvents (IID_IFrameHandlerEvents).
class FrameHandlerBase : public fw::ObjectRoot, public IFrameHandler, public fw::ConnectionPointContainer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IFrameHandler>, fw::Iface<IConnectionPointContainer>>;

    explicit FrameHandlerBase(const CLSID& clsid)
        : fw::ConnectionPointContainer({&IID_IFrameHandlerEvents}), clsid_(clsid) {}
    void FinalRelease();

    STDMETHODIMP CreateFrameHandler(IHBXApplication* application, IZQFrame* startingFrame) override;
    STDMETHODIMP CloseFrameHandler() override;

    // The running handler (not owned), or null.
    static FrameHandlerBase* Running();
    const CLSID& Clsid() const { return clsid_; }
    // Reports FrameApproved(frame, or the starting frame when null); the handler runs on.
    void Approve(IUnknown* frame);
    // Ends the handler with FrameHandlerCanceled.
    void Cancel();

private:
    void Stop();

    CLSID clsid_;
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
