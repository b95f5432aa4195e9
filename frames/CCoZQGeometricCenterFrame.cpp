/*
 * Builds a frame from two host answers: the object's absolute location gives the angles and its
 * bounding box gives the origin. The exclusion flag selects which box call is made. When a host
 * call fails the result is E_FAIL and the caller's array stays unwritten.
 */
#include "frames/CCoZQGeometricCenterFrame.h"

#include "HostApi.h"
#include "common/WindowUtils.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"

namespace {

// Annotations, frames, locations and dimensions do not count towards the object's extent.
constexpr int kIrrelevantTypes[] = {23, 4, 9, 230};

ApiObjTypeExcludingFilter IrrelevantTypesFilter() {
    ApiObjTypeExcludingFilter filter;
    for (int type : kIrrelevantTypes) filter.addType(static_cast<ApiObjType::Type>(type));
    return filter;
}

}  // namespace

STDMETHODIMP CCoZQGeometricCenterFrame::ExcludeIrrelevantObjects(long bShouldExclude) {
    return fw::ComCall([&]() -> HRESULT {
        m_bExcludeIrrelevant = bShouldExclude == 1;
        return S_OK;
    });
}

STDMETHODIMP CCoZQGeometricCenterFrame::GetFrame(CARRAY* frame) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, frame);
        const ApiId& id = ObjectId();
        if (id.isNull()) return E_FAIL;

        QFTran3D location;
        QFVec3D position, angles;
        // Only the angles are used further on; the object's own position gives way to the box
        // centre.
        if (!apiObjGetAbsLoc(id, location) || !apitMathGetRPYFrame(location, position, angles)) return E_FAIL;

        QFVec3D low, high;
        const bool boxed = m_bExcludeIrrelevant
                               ? apiGraphicsObjGetVisibleBoundingBoxByFilter(id, IrrelevantTypesFilter(), low, high)
                               : apiGraphicsObjGetBoundingBox(id, low, high);
        if (!boxed) return E_FAIL;

        QFTran3D centreFrame;
        // Corners (0, 0, 0) and (10, 4, 2) put the origin at (5, 2, 1).
        if (!apitMathMakeRPYFrame((low + high) * 0.5, angles, centreFrame)) return E_FAIL;
        TransformToArray(centreFrame, *frame);
        return S_OK;
    });
}
