#pragma once
// What a multi-list shows: its column collection and the column that holds each row's object.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/Dispatch.h"

class CZQMultiListDescription : public fw::ObjectRoot, public fw::Dispatch<IZQMultiListDescription> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQMultiListDescription, IDispatch>>;

    HRESULT FinalConstruct();

    STDMETHODIMP Set(IZQColumnParamsCollection* pColumnParamsCollection, long theSellectionColumn) override;
    STDMETHODIMP get(IZQColumnParamsCollection** pColumnParamsCollection, long* theSellectionColumn) override;

private:
    // 0 until the first Set: the first column holds the objects.
    long m_nSellectionColumn = 0;
    fw::ComPtr<IZQColumnParamsCollection> m_pColumnParamsCollection;
};
