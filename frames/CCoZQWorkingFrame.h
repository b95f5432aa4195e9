#pragma once
// The host's working frame, read afresh on every call.
#include "ZQControls.h"
#include "framework/ComObject.h"

class CCoZQWorkingFrame : public fw::ObjectRoot, public IZQFrame {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQFrame>>;

    STDMETHODIMP GetFrame(CARRAY* frame) override;
};
