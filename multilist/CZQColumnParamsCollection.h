#pragma once
// The columns of a multi-list description, left to right.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"
#include "multilist/CCollectionTemplate.h"

class CZQColumnParamsCollection : public fw::ObjectRoot,
                                  public CCollectionTemplate<IZQColumnParams, fw::Dispatch<IZQColumnParamsCollection>> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQColumnParamsCollection, IDispatch>>;

    // Empties the collection before the template's destructor runs.
    void FinalRelease() { Clear(); }
};
