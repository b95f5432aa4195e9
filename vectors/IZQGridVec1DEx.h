#pragma once
// IZQGridVec1D's table of functions goes on past the type library with one slot for C++
// callers: they reach it through IID_IZQGridVec1D.
#include "ZQControls.h"

struct IZQGridVec1DEx : public IZQGridVec1D {
    // The range message names only the lower bound (a nonzero flag).
    virtual HRESULT STDMETHODCALLTYPE SetOnlyLowerBound(long onlyLower) = 0;
};
