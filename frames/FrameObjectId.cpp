/*
 * Reads the id of a host object, handing it out only on success.
 */
#include "frames/FrameObjectId.h"

namespace zq {

bool ReadFrameObjectId(ITApiObj* object, ApiId& id) {
    ApiId converted;
    if (!ITApiObj2ApiId(object, converted)) return false;
    id = std::move(converted);
    return true;
}

}  // namespace zq
