// IDispatch of a dual interface, driven by the module's embedded type library. `Info` is
// the interface whose type information it serves: by default the one it derives from; a
// C++-only interface that extends a dual one names the dual one.
#pragma once
#include <ole2.h>

#include "framework/ComPtr.h"
#include "framework/Hresult.h"
#include "framework/Module.h"

namespace fw {

template <class Itf, class Info = Itf>
class Dispatch : public Itf {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, count);
        *count = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        *out = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        return GetTypeInfoOf(__uuidof(Info), out);
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ComPtr<ITypeInfo> info;
        FW_RETURN_IF_FAILED(GetTypeInfoOf(__uuidof(Info), info.put()));
        return info->GetIDsOfNames(names, count, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                        UINT* argErr) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ComPtr<ITypeInfo> info;
        FW_RETURN_IF_FAILED(GetTypeInfoOf(__uuidof(Info), info.put()));
        return info->Invoke(static_cast<Info*>(static_cast<Itf*>(this)), id, flags, params, result, excep, argErr);
    }

protected:
    Dispatch() = default;
    ~Dispatch() = default;
};

}  // namespace fw
