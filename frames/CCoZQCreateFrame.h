#pragma once
// A sink for a host frame-creation component. No frame control of this library connects
// it to a component, so both events are taken and nothing follows from them.
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "frames/CZQCreateFrameEventsDispatch.h"

class CCoZQCreateFrame : public fw::ObjectRoot,
                         public fw::Dispatch<ICoZQCreateFrame>,
                         public CZQCreateFrameEventsDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<ICoZQCreateFrame, IDispatch>, fw::Iface<ICCoCreateFrameEvents>>;

    // The event interface's second id.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP FrameCreated(ITApiObj* frame) override;
    STDMETHODIMP FrameCreationCanceled() override;
};
