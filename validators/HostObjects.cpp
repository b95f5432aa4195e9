/*
 * Turns the raw pointers the host hands back into owning ones; a refused conversion becomes an
 * empty pointer, so callers test that instead of a status.
 */
#include "validators/HostObjects.h"

namespace zq {

fw::ComPtr<IMORBComparable> ConvertItem(const ApiId& id) {
    IMORBComparable* raw = nullptr;
    if (!CSlwConvertor::the().convertItem(id, raw)) return {};
    return fw::ComPtr<IMORBComparable>::attach(raw);
}

fw::ComPtr<ITApiObj> ApiObjOf(const ApiId& id) {
    ITApiObj* raw = nullptr;
    if (!ApiId2ITApiObj(id, raw)) return {};
    return fw::ComPtr<ITApiObj>::attach(raw);
}

}  // namespace zq
