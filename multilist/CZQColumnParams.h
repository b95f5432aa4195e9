#pragma once
// One column of a multi-column list: header title or header bitmap, cell kind, width.
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"

class CZQColumnParams : public fw::ObjectRoot, public fw::Dispatch<IZQColumnParams> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQColumnParams, IDispatch>>;

    STDMETHODIMP SetParams(BSTR title, tColumnType type) override;
    STDMETHODIMP GetParams(BSTR* title, tColumnType* type) override;
    STDMETHODIMP GetTitle(BSTR* title) override;
    STDMETHODIMP GetType(tColumnType* type) override;
    STDMETHODIMP setType(tColumnType type) override;
    STDMETHODIMP SetBitmapTitle(int titleBitmap) override;
    STDMETHODIMP GetTitleType(tColumnType* titleType) override;
    STDMETHODIMP GetBitmapTitle(int* titleBitmap) override;
    STDMETHODIMP SetWidth(long width) override;
    STDMETHODIMP GetWidth(long* width) override;

private:
    int m_nBitmapTitle = 0;
    tColumnType m_eTitleType = TEXT_COLUMN;
    fw::Bstr m_bstrTitle;
    tColumnType m_eType = TEXT_COLUMN;
    long m_nWidth = -1;  // negative: the column takes a share of the width left over
};
