/*
 * Converts the object's id in two steps to the planning model's internal id and reads the caption
 * cached under it, giving up at the first step that fails.
 */
#include "common/PlanningCaption.h"

#include "HostApi.h"
#include "framework/TextConv.h"

bool GetPlanningObjectCaption(ApiId id, std::string& caption) {
    ApiPmId pmId;
    if (!apiPmGlobalConvertApiIdToPmId(id, pmId)) return false;
    ApiPmInternalId internal;
    if (!ApiQivToolsIdConverter::the().apiPmIdToApiPmInternalId(pmId, internal, 1)) return false;
    std::wstring wide;
    if (!ApiQivToolsFieldsCache::the().getCaption(internal, wide)) return false;
    caption = fw::ToNarrow(wide);
    return true;
}
