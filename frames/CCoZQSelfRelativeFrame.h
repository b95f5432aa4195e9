#pragma once
// A location kept relative to an object, so that it moves with the object. Where the
// object has no location (none set, vanished) the identity stands in for it.
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComObject.h"

class CCoZQSelfRelativeFrame : public fw::ObjectRoot, public IZQFrame, public IZQFrameObject, public IZQFrameLocator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQFrame>, fw::Iface<IZQFrameObject>, fw::Iface<IZQFrameLocator>>;

    STDMETHODIMP GetFrame(CARRAY* frame) override;
    // Any reference is taken; the relative transform stays and is read against the new object.
    STDMETHODIMP SetObject(ITApiObj* pObj) override;
    // E_FAIL (null out pointer) when the host has no reference for the stored id.
    STDMETHODIMP GetObject(ITApiObj** ppObj) override;
    // `locator` is absolute; it is kept relative to the object's current location.
    STDMETHODIMP SetLocator(CARRAY locator) override;
    // The kept relative transform placed on the object's current location.
    STDMETHODIMP GetLocator(CARRAY* locator) override;

private:
    QFTran3D ObjectLocation() const;

    ApiId m_idObject;
    QFTran3D m_relative;
};
