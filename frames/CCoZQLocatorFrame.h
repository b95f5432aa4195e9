#pragma once
// A free location: the transform it was given, identity until then.
#include "QFTran3D.h"
#include "ZQControls.h"
#include "framework/ComObject.h"

class CCoZQLocatorFrame : public fw::ObjectRoot, public IZQFrame, public IZQFrameLocator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQFrame>, fw::Iface<IZQFrameLocator>>;

    STDMETHODIMP GetFrame(CARRAY* frame) override;
    STDMETHODIMP SetLocator(CARRAY locator) override;
    STDMETHODIMP GetLocator(CARRAY* locator) override;

private:
    QFTran3D m_locator;
};
