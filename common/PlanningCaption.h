#pragma once
// The planning model's caption of a host object.
#include <string>

#include "ApiId.h"

// True when the object has a planning-model caption; `caption` (narrow, ANSI code page)
// is written only then.
bool GetPlanningObjectCaption(ApiId id, std::string& caption);
