#pragma once
// The host application's services: selection and pick wrappers, the viewers' pick level,
// the working frame and geometry.
#include <windows.h>
#include <ole2.h>
#include <vector>
#include "ApiId.h"
#include "ApiObjTypeFilter.h"
#include "HostExport.h"
#include "QFTran3D.h"
#include "host.h"

enum eAppGVPickLevel : int {
    eAppGVPickLevel0 = 0,
    eAppGVPickLevel1 = 1,
    eAppGVPickLevel2 = 2,
};

class HOST_API AppGraphicViewerPickParametersMgr {
public:
    static AppGraphicViewerPickParametersMgr& the();
    eAppGVPickLevel GetPickLevel();
    void SetPickLevel(eAppGVPickLevel level);
};

// One pick, read from a selection info.
class HOST_API CApPickWrapperObject {
public:
    bool getObjId(ApiId& id) const;
    bool hasGraphicInfo() const;
    // A frame at the picked point with the picked object's orientation (identity without one).
    bool getFrameWithFixedNormal(IHBXApplication* application, QFTran3F& frame) const;

    void assign(ApiId id, bool graphic, QFVec3D point);

private:
    ApiId id_;
    bool graphic_ = false;
    QFVec3D point_;
};

class HOST_API CApSelWrapper {
public:
    static CApSelWrapper& the();
    bool getLastPickFromSelectionInfo(IHBXSelectionInfo* info, CApPickWrapperObject& pick);
    // The items are borrowed: the selection info keeps them alive as long as it lives, and
    // the caller releases none of them (it AddRefs one it keeps beyond that).
    bool getComparableItemsFromSelectionInfo(IHBXSelectionInfo* info, std::vector<IMORBComparable*>& items);
    bool getCurrentSelection(IHBXApplication* application, std::vector<ApiId>& ids);
    bool setCurrentSelection(IHBXApplication* application, const std::vector<ApiId>& ids);
};

// The working frame is the location of the global frame object.
HOST_API bool appGetWorkingFrameLocation(QFTran3D& location);
HOST_API bool appGetWorkingFrameLocation(QFVec3D& origin);
// relative = W^-1 * absolute; absolute = W * relative (vectors are points).
HOST_API bool appGetLocationRelativeToWorkingFrame(const QFTran3D& absolute, QFTran3D& relative);
HOST_API bool appGetLocationRelativeToWorkingFrame(const QFVec3D& absolute, QFVec3D& relative);
HOST_API bool appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(const QFTran3D& relative, QFTran3D& absolute);
HOST_API bool appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(const QFVec3D& relative, QFVec3D& absolute);
HOST_API bool appGetGlobalFrame(ApiId& frame);

HOST_API bool apiObjGetAbsLoc(const ApiId& id, QFTran3D& location);
// The box of the object and everything below it.
HOST_API bool apiGraphicsObjGetBoundingBox(const ApiId& id, QFVec3D& low, QFVec3D& high);
// As above, counting only the parts whose type passes the filter.
HOST_API bool apiGraphicsObjGetVisibleBoundingBoxByFilter(const ApiId& id, const ApiObjBaseTypeFilter& filter,
                                                          QFVec3D& low, QFVec3D& high);
HOST_API bool apitMathGetRPYFrame(const QFTran3D& location, QFVec3D& position, QFVec3D& angles);
HOST_API bool apitMathMakeRPYFrame(const QFVec3D& position, const QFVec3D& angles, QFTran3D& location);
