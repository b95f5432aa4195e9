#pragma once
// Gathers the pick clients of the host's viewers of one role into a dispatch collection.
#include "HostApi.h"

class CZQOpNameComboUtils {
public:
    virtual ~CZQOpNameComboUtils() = default;

    // Whether anything was added. Every viewer reference and the host's array are released,
    // whatever the host handed over (a null array, null entries, a negative count).
    bool AddViewersOfRole(const wchar_t* role, IHBXViewerManager* viewerManager, IDispatchCollection* collection);
};
