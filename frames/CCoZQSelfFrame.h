#pragma once
// An object's own frame: its absolute location without scale or shear.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "frames/CZQObjectFrameBase.h"

class CCoZQSelfFrame : public fw::ObjectRoot, public IZQFrame, public CZQObjectFrameBase {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQFrame>, fw::Iface<IZQFrameObject>>;

    // Every refused object answers E_POINTER.
    CCoZQSelfFrame() : CZQObjectFrameBase(E_POINTER) {}

    STDMETHODIMP GetFrame(CARRAY* frame) override;
};
