#pragma once
// An object's orientation placed at the centre of its bounding box.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "frames/CZQObjectFrameBase.h"

class CCoZQGeometricCenterFrame : public fw::ObjectRoot,
                                  public IZQFrame,
                                  public CZQObjectFrameBase,
                                  public fw::Dispatch<ICoZQGeometricCenterFrame> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQFrame>, fw::Iface<IZQFrameObject>,
                                          fw::Iface<ICoZQGeometricCenterFrame, IDispatch>>;

    // A null object answers E_POINTER, any other refusal E_FAIL.
    CCoZQGeometricCenterFrame() : CZQObjectFrameBase(E_FAIL) {}

    STDMETHODIMP GetFrame(CARRAY* frame) override;
    // Only 1 switches the exclusion on; every other value (VARIANT_TRUE too) switches it off.
    STDMETHODIMP ExcludeIrrelevantObjects(long bShouldExclude) override;

private:
    bool m_bExcludeIrrelevant = false;
};
