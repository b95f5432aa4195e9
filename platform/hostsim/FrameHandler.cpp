/*
 * Runs an interactive frame handler through its life: CreateFrameHandler stores the starting frame
 * and marks the handler as running, Approve reports frames to the sinks while it stays running,
 * and Cancel or CloseFrameHandler ends it. A pointer shared by the handlers names the one started
 * last, and Running returns it.
 */
#include "FrameHandler.h"

#include "framework/Hresult.h"
#include "HostState.h"

namespace {
FrameHandlerBase* running = nullptr;

// IZQFrame is the library's; here it is only an interface pointer passed through.
IUnknown* AsUnknown(IZQFrame* frame) { return reinterpret_cast<IUnknown*>(frame); }
IZQFrame* AsFrame(IUnknown* frame) { return reinterpret_cast<IZQFrame*>(frame); }
}  // namespace

FrameHandlerBase* FrameHandlerBase::Running() { return running; }

void FrameHandlerBase::FinalRelease() {
    // The pointer holds no reference, so it must not outlive the object it names.
    if (running == this) running = nullptr;
}

STDMETHODIMP FrameHandlerBase::CreateFrameHandler(IHBXApplication* application, IZQFrame* startingFrame) {
    return HostMethodOf(
        "IFrameHandler::CreateFrameHandler",
        [&] {
            FW_RETURN_HR_IF_NULL(E_INVALIDARG, application);
            if (running_) return E_UNEXPECTED;
            start_.reset(AsUnknown(startingFrame));
            running_ = true;
            running = this;
            return S_OK;
        },
        clsid_, static_cast<const void*>(startingFrame));
}

STDMETHODIMP FrameHandlerBase::CloseFrameHandler() {
    return HostMethodOf(
        "IFrameHandler::CloseFrameHandler",
        [&] {
            if (running_) Cancel();
            return S_OK;
        },
        clsid_);
}

void FrameHandlerBase::Stop() {
    running_ = false;
    if (running == this) running = nullptr;
}

void FrameHandlerBase::Approve(IUnknown* frame) {
    // Held through the events: a sink typically releases the handler when told.
    fw::ComPtr<IFrameHandler> self(this);
    fw::ComPtr<IUnknown> result(frame ? frame : start_.get());
    Point(0).ForEachSink<IFrameHandlerEvents>(
        [&](IFrameHandlerEvents* sink) { sink->FrameApproved(AsFrame(result.get())); });
}

void FrameHandlerBase::Cancel() {
    fw::ComPtr<IFrameHandler> self(this);
    // Stopped before the sinks are told: a sink that closes the handler from its callback finds it
    // ended, and no second cancel goes out.
    Stop();
    Point(0).ForEachSink<IFrameHandlerEvents>([&](IFrameHandlerEvents* sink) { sink->FrameHandlerCanceled(); });
}
