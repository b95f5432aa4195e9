/*
 * Answers the IDispatch methods with E_NOTIMPL, so events can arrive only through direct calls to
 * the interface's own methods.
 */
#include "frames/CZQCreateFrameEventsDispatch.h"

STDMETHODIMP CZQCreateFrameEventsDispatch::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }

STDMETHODIMP CZQCreateFrameEventsDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    // The caller gets a null pointer along with the failure code.
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CZQCreateFrameEventsDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP CZQCreateFrameEventsDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                  UINT*) {
    return E_NOTIMPL;
}
