#pragma once
// The dispatch part of a host event interface whose type information lives in a host type
// library this library does not carry: the host calls such a sink through the vtable only,
// and the dispatch methods answer E_NOTIMPL.
#include <windows.h>
#include <oaidl.h>

template <class Events>
class CZQVtableDispatch : public Events {
public:
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

protected:
    CZQVtableDispatch() = default;
    ~CZQVtableDispatch() = default;
};
