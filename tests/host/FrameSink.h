/*
 * Gives a test a client for IFrameHandlerEvents: approved frames are gathered in a list, and a
 * cancellation raises a count before an optional callback runs, so the test can drive a handler
 * and then read what reached it.
 */
#pragma once
// A frame handler's event sink, recording what the handler reported.
#include <functional>
#include <vector>

#include "HostApi.h"
#include "framework/ComObject.h"

class FrameSink : public fw::ObjectRoot, public IFrameHandlerEvents {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IFrameHandlerEvents>>;
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP FrameApproved(IZQFrame* frame) override {
        // The pointer is stored without AddRef, so compare it only while the test itself still
        // holds the object.
        approved.push_back(reinterpret_cast<IUnknown*>(frame));
        return S_OK;
    }
    STDMETHODIMP FrameHandlerCanceled() override {
        ++canceled;
        if (whenCanceled) whenCanceled();
        return S_OK;
    }
    std::vector<IUnknown*> approved;  // not held
    int canceled = 0;
    std::function<void()> whenCanceled;  // what the owner of the connection does then
};
