/*
 * Asks the host for the object's location on each call, so the frame follows an object that moves.
 */
#include "frames/CCoZQSelfFrame.h"

#include "HostApi.h"
#include "common/WindowUtils.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"

STDMETHODIMP CCoZQSelfFrame::GetFrame(CARRAY* frame) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, frame);
        if (ObjectId().isNull()) return E_FAIL;
        QFTran3D location;
        // A failed read leaves the caller's array untouched.
        if (!apiObjGetAbsLoc(ObjectId(), location)) return E_FAIL;
        TransformToArray(location.extractRigidBodyTransformation(), *frame);
        return S_OK;
    });
}
