// The application services: selection and pick wrappers, pick level, working frame, geometry.
#include "framework/Hresult.h"
#include "HostServices.h"

#include <algorithm>
#include "framework/ComPtr.h"
#include "HostState.h"
#include "TApiObj.h"

namespace {

// The scene is reached through the HostState singleton at each call, so a scene loaded by
// hostsimLoadSceneText is in force from the next service call on.
Scene& TheScene() { return HostState::the().scene; }

// Looks the frame up by id each time, so a move by hostsimMoveWorkingFrame takes effect at once.
// When globalFrame names no existing object it returns false and leaves w as it was.
bool WorkingFrame(QFTran3D& w) {
    const SceneObject* frame = HostState::the().Existing(TheScene().globalFrame);
    if (!frame) return false;
    w = frame->location;
    return true;
}

// `location` (a frame or a point) taken into or out of the working frame's coordinates.
template <class Location>
bool ThroughWorkingFrame(const char* op, const Location& location, Location& out, bool intoWorkingFrame) {
    return HostCallOf(
        op,
        [&] {
            QFTran3D w;
            if (!WorkingFrame(w)) return false;
            // w maps frame coordinates to absolute ones, so its inverse goes the other way. With
            // an unrotated frame at (100, 0, 0), the absolute point (150, 20, 0) becomes (50, 20,
            // 0), and w takes it back.
            out = intoWorkingFrame ? w.inverse() * location : w * location;
            return true;
        },
        location);
}

// The union of the boxes of `id` and everything below it that `pass` accepts.
template <class Pass>
bool BoxOf(const ApiId& id, Pass&& pass, QFVec3D& low, QFVec3D& high) {
    // The first accepted box seeds lo and hi, so their starting values never enter the union.
    // Boxes with x from 10 to 20 and from 15 to 40 give 10 to 40.
    bool any = false;
    QFVec3D lo, hi;
    for (const auto& o : TheScene().objects) {
        // The box must be tested here because the loop below dereferences it. An object without a
        // box is skipped, but what lies under it is still reached, since the loop runs over the
        // flat object list.
        if (!o.exists || !o.box || !pass(o) || !TheScene().isUnder(o.id, id)) continue;
        for (int i = 0; i < 3; ++i) {
            lo[i] = any ? std::min(lo[i], o.box->low[i]) : o.box->low[i];
            hi[i] = any ? std::max(hi[i], o.box->high[i]) : o.box->high[i];
        }
        any = true;
    }
    // low and high are written only when some box was found, so on false the caller's values are
    // unchanged.
    if (any) {
        low = lo;
        high = hi;
    }
    return any;
}

}  // namespace

AppGraphicViewerPickParametersMgr& AppGraphicViewerPickParametersMgr::the() {
    static AppGraphicViewerPickParametersMgr mgr;
    return mgr;
}

eAppGVPickLevel AppGraphicViewerPickParametersMgr::GetPickLevel() {
    // This getter logs its entry directly, without HostCallOf, and gives back the stored number as
    // the enum with no range check.
    HostState::the().log.Enter("AppGraphicViewerPickParametersMgr::GetPickLevel");
    return static_cast<eAppGVPickLevel>(HostState::the().pickLevel);
}

void AppGraphicViewerPickParametersMgr::SetPickLevel(eAppGVPickLevel level) {
    // The result of HostCallOf is dropped because the method returns nothing. The level lives in
    // HostState, not in this manager, and loading a scene replaces it with the scene's own.
    HostCallOf(
        "AppGraphicViewerPickParametersMgr::SetPickLevel",
        [&] {
            HostState::the().pickLevel = level;
            return true;
        },
        static_cast<int>(level));
}

// Replaces all three fields together, so a reused wrapper keeps nothing of an earlier pick.
void CApPickWrapperObject::assign(ApiId id, bool graphic, QFVec3D point) {
    id_ = std::move(id);
    graphic_ = graphic;
    point_ = point;
}

bool CApPickWrapperObject::getObjId(ApiId& id) const {
    return HostCallOf("CApPickWrapperObject::getObjId", [&] {
        id = id_;
        return true;
    });
}

bool CApPickWrapperObject::hasGraphicInfo() const {
    // The flag is itself the result of the call: false means the pick carries no point, and
    // getFrameWithFixedNormal then refuses too.
    return HostCallOf("CApPickWrapperObject::hasGraphicInfo", [&] { return graphic_; });
}

bool CApPickWrapperObject::getFrameWithFixedNormal(IHBXApplication* application, QFTran3F& frame) const {
    return HostCallOf(
        "CApPickWrapperObject::getFrameWithFixedNormal",
        [&] {
            if (!graphic_) return false;
            const SceneObject* o = HostState::the().Existing(id_);
            // The orientation comes from the picked object and the origin from the picked point,
            // so the translation must be set after the rotation is extracted. An object at (10, 0,
            // 0) turned 90 degrees about z and picked at (12, 5, 0) gives a frame with that turn
            // and the origin (12, 5, 0). An object that no longer exists contributes a default
            // transform instead of a failure.
            QFTran3D f = o ? o->location.extractRigidBodyTransformation() : QFTran3D();
            f.setTranslation(point_);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) frame(r, c) = static_cast<float>(f(r, c));
            return true;
        },
        static_cast<const void*>(application));
}

CApSelWrapper& CApSelWrapper::the() {
    static CApSelWrapper wrapper;
    return wrapper;
}

bool CApSelWrapper::getLastPickFromSelectionInfo(IHBXSelectionInfo* info, CApPickWrapperObject& pick) {
    return HostCallOf(
        "CApSelWrapper::getLastPickFromSelectionInfo",
        [&] {
            fw::ComPtr<IHBXPickInfo> last;
            // A successful call may still leave last empty, so the pointer is tested as well as
            // the result. In either case pick is left as it was.
            if (!info || FAILED(info->GetLastPickInfo(last.put())) || !last) return false;
            fw::ComPtr<IMORBComparable> obj;
            // A pick whose object cannot be had still counts as a pick, with a null id.
            const ApiId id = SUCCEEDED(last->GetObj(obj.put())) ? ComparableId(obj.get()) : ApiId();
            long graphic = 0;
            QFVec3D point;
            // The point is asked for only when the pick has graphic information. If either call
            // fails, the pick is downgraded to one without a point, and the method still succeeds.
            if (FAILED(last->HasGraphicInfo(&graphic)) ||
                (graphic && FAILED(last->GetPickedPoint(&point.x, &point.y, &point.z))))
                graphic = 0;
            pick.assign(id, graphic != 0, point);
            return true;
        },
        static_cast<const void*>(info));
}

bool CApSelWrapper::getComparableItemsFromSelectionInfo(IHBXSelectionInfo* info, std::vector<IMORBComparable*>& items) {
    return HostCallOf(
        "CApSelWrapper::getComparableItemsFromSelectionInfo",
        [&] {
            long count = 0;
            if (!info || FAILED(info->GetCount(&count))) return false;
            // Collecting into a local list means that a failure at a later item leaves items
            // untouched. On success the new pointers are appended after what items already holds.
            std::vector<IMORBComparable*> found;
            for (long i = 0; i < count; ++i) {
                // Lent, not given: the selection info holds the item as long as it lives.
                fw::ComPtr<IMORBComparable> item;
                // The ComPtr drops its reference at the end of each pass, so the caller must not
                // release these pointers and needs its own AddRef to keep one beyond the info's
                // life.
                if (FAILED(info->GetObjAt(i, item.put()))) return false;
                found.push_back(item.get());
            }
            items.insert(items.end(), found.begin(), found.end());
            return true;
        },
        static_cast<const void*>(info));
}

bool CApSelWrapper::getCurrentSelection(IHBXApplication* application, std::vector<ApiId>& ids) {
    return HostCallOf(
        "CApSelWrapper::getCurrentSelection",
        [&] {
            ids = HostState::the().selection;
            return true;
        },
        static_cast<const void*>(application));
}

bool CApSelWrapper::setCurrentSelection(IHBXApplication* application, const std::vector<ApiId>& ids) {
    std::string text;
    // The ids are joined with blanks for the call's text argument: ids "12" and "34" give "12 34".
    for (const auto& id : ids) text += (text.empty() ? "" : " ") + id.id();
    return HostCallOf(
        "CApSelWrapper::setCurrentSelection",
        [&] {
            // Only the stored selection is replaced. No pick is fired here, unlike in hostsimPick.
            HostState::the().selection = ids;
            return true;
        },
        static_cast<const void*>(application), text);
}

bool appGetWorkingFrameLocation(QFTran3D& location) {
    return HostCallOf("appGetWorkingFrameLocation", [&] { return WorkingFrame(location); });
}

bool appGetWorkingFrameLocation(QFVec3D& origin) {
    return HostCallOf("appGetWorkingFrameLocation(vector)", [&] {
        QFTran3D w;
        if (!WorkingFrame(w)) return false;
        // This overload gives the frame's origin alone; its rotation is dropped.
        origin = w.getTranslation();
        return true;
    });
}

bool appGetLocationRelativeToWorkingFrame(const QFTran3D& absolute, QFTran3D& relative) {
    return ThroughWorkingFrame("appGetLocationRelativeToWorkingFrame", absolute, relative, true);
}

bool appGetLocationRelativeToWorkingFrame(const QFVec3D& absolute, QFVec3D& relative) {
    // The vector overload passes its own operation name, so hostsimCallCount can tell it from the
    // transform overload.
    return ThroughWorkingFrame("appGetLocationRelativeToWorkingFrame(vector)", absolute, relative, true);
}

bool appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(const QFTran3D& relative, QFTran3D& absolute) {
    return ThroughWorkingFrame("appGetAbsoluteLocationFromRelativeToWorkingFrameLocation", relative, absolute, false);
}

bool appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(const QFVec3D& relative, QFVec3D& absolute) {
    return ThroughWorkingFrame("appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(vector)", relative, absolute,
                               false);
}

bool appGetGlobalFrame(ApiId& frame) {
    return HostCallOf("appGetGlobalFrame", [&] {
        // Checks that the frame exists before giving out its id, so a deleted frame gives false
        // instead of a stale id.
        if (!HostState::the().Existing(TheScene().globalFrame)) return false;
        frame = TheScene().globalFrame;
        return true;
    });
}

bool apiObjGetAbsLoc(const ApiId& id, QFTran3D& location) {
    return HostCallOn("apiObjGetAbsLoc", id, [&](const SceneObject& o) {
        // The location is handed out as stored, in absolute coordinates;
        // appGetLocationRelativeToWorkingFrame converts it.
        location = o.location;
        return true;
    });
}

bool apiGraphicsObjGetBoundingBox(const ApiId& id, QFVec3D& low, QFVec3D& high) {
    return HostCallOn("apiGraphicsObjGetBoundingBox", id, [&](const SceneObject&) {
        return BoxOf(
            id, [](const SceneObject&) { return true; }, low, high);
    });
}

bool apiGraphicsObjGetVisibleBoundingBoxByFilter(const ApiId& id, const ApiObjBaseTypeFilter& filter, QFVec3D& low,
                                                 QFVec3D& high) {
    return HostCallOn("apiGraphicsObjGetVisibleBoundingBoxByFilter", id, [&](const SceneObject&) {
        // The filter is asked about each object by type alone, so an accepted part under a
        // rejected group still adds its box, and id's own box is left out if its type is rejected.
        return BoxOf(
            id, [&](const SceneObject& o) { return filter.isPassFilter(static_cast<ApiObjType::Type>(o.type)); }, low,
            high);
    });
}

bool apitMathGetRPYFrame(const QFTran3D& location, QFVec3D& position, QFVec3D& angles) {
    return HostCallOf(
        "apitMathGetRPYFrame",
        [&] {
            if (!location.isLocationTransformation()) return false;
            // The angles must be read from unit columns. With a scale of 2 and a pitch of 30
            // degrees, the sine 0.5 would be read as 1, which getRotationRPY takes for 90 degrees.
            const QFTran3D rigid = location.extractRigidBodyTransformation();
            position = rigid.getTranslation();
            angles = rigid.getRotationRPY();
            return true;
        },
        location);
}

bool apitMathMakeRPYFrame(const QFVec3D& position, const QFVec3D& angles, QFTran3D& location) {
    return HostCallOf(
        "apitMathMakeRPYFrame",
        [&] {
            // The angles are in radians: roll about x, pitch about y and yaw about z, the same
            // order apitMathGetRPYFrame gives back.
            location = QFTran3D(position, angles, QFTran3D::RotationRPY);
            return true;
        },
        position, angles);
}
