#pragma once
// IZQMultiList's table of functions goes on past the type library with one slot for C++
// callers: they reach it through IID_IZQMultiList.
#include "ZQControls.h"

struct IZQMultiListEx : public IZQMultiList {
    // A coordinate cell's value in the unit the user sees (no unit conversion).
    virtual HRESULT STDMETHODCALLTYPE SetCoordinateValue(long nRow, long nCol, double value, long* rc) = 0;
};
