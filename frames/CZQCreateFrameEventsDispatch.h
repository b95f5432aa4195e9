#pragma once
// The dispatch part of the host's create-frame event interface. Its type information lives
// in the host's create-frame type library, which this library does not carry: a sink is
// called through the vtable only, and the dispatch methods answer E_NOTIMPL.
#include "HostApi.h"

class CZQCreateFrameEventsDispatch : public ICCoCreateFrameEvents {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;

protected:
    CZQCreateFrameEventsDispatch() = default;
    ~CZQCreateFrameEventsDispatch() = default;
};
