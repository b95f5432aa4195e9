/*
 * Copies the host's working frame location to the caller's array; when the host gives none, the
 * array stays as it was.
 */
#include "frames/CCoZQWorkingFrame.h"

#include "HostApi.h"
#include "common/WindowUtils.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"

STDMETHODIMP CCoZQWorkingFrame::GetFrame(CARRAY* frame) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, frame);
        QFTran3D location;
        if (!appGetWorkingFrameLocation(location)) return E_FAIL;
        TransformToArray(location, *frame);
        return S_OK;
    });
}
