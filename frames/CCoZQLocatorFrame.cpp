/*
 * Stores one transform and returns it through both GetLocator and GetFrame, so the two answers
 * agree.
 */
#include "frames/CCoZQLocatorFrame.h"

#include "common/WindowUtils.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"

STDMETHODIMP CCoZQLocatorFrame::SetLocator(CARRAY locator) {
    return fw::ComCall([&]() -> HRESULT {
        // The array is itself tested as a pointer; a null one leaves the stored transform
        // unchanged.
        FW_RETURN_HR_IF_NULL(E_POINTER, locator);
        ArrayToTransform(locator, m_locator);
        return S_OK;
    });
}

STDMETHODIMP CCoZQLocatorFrame::GetLocator(CARRAY* locator) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, locator);
        TransformToArray(m_locator, *locator);
        return S_OK;
    });
}

STDMETHODIMP CCoZQLocatorFrame::GetFrame(CARRAY* frame) { return GetLocator(frame); }
