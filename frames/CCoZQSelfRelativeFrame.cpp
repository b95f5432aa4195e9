/*
 * Keeps an object id and a transform relative to that object. SetLocator takes the object's
 * current location out of the absolute input, and GetLocator and GetFrame multiply it back in, so
 * an object that has not moved gives back the location that was set.
 */
#include "frames/CCoZQSelfRelativeFrame.h"

#include "common/WindowUtils.h"
#include "framework/ComPtr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "frames/FrameObjectId.h"

QFTran3D CCoZQSelfRelativeFrame::ObjectLocation() const {
    QFTran3D location;
    if (m_idObject.isValid() && apiObjGetAbsLoc(m_idObject, location)) return location;
    return {};
}

STDMETHODIMP CCoZQSelfRelativeFrame::SetObject(ITApiObj* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pObj);
        // An id the host cannot read keeps the earlier object.
        zq::ReadFrameObjectId(pObj, m_idObject);
        return S_OK;
    });
}

STDMETHODIMP CCoZQSelfRelativeFrame::GetObject(ITApiObj** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        *ppObj = nullptr;
        ITApiObj* made = nullptr;
        const bool ok = ApiId2ITApiObj(m_idObject, made);
        // The smart pointer takes over the returned reference, so the early return below releases
        // it.
        auto reference = fw::ComPtr<ITApiObj>::attach(made);
        if (!ok || !reference) return E_FAIL;
        *ppObj = reference.detach();
        return S_OK;
    });
}

STDMETHODIMP CCoZQSelfRelativeFrame::SetLocator(CARRAY locator) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, locator);
        QFTran3D absolute;
        ArrayToTransform(locator, absolute);
        // With translations only, an object at x = 10 and a locator at x = 15 store x = 5; once
        // the object is at 20, GetLocator answers 25.
        m_relative = ObjectLocation().inverse() * absolute;
        return S_OK;
    });
}

STDMETHODIMP CCoZQSelfRelativeFrame::GetLocator(CARRAY* locator) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, locator);
        TransformToArray(ObjectLocation() * m_relative, *locator);
        return S_OK;
    });
}

STDMETHODIMP CCoZQSelfRelativeFrame::GetFrame(CARRAY* frame) { return GetLocator(frame); }
