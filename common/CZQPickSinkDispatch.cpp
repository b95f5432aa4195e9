/*
 * Unpacks pick events that arrive as dispatch calls and runs them as direct calls on the deriving
 * sink, returning that sink's result to the caller.
 */
#include "common/CZQPickSinkDispatch.h"

#include "framework/ComPtr.h"
#include "framework/Variant.h"

namespace {
constexpr DISPID kPicked = 1;
constexpr DISPID kDeactivated = 2;
}  // namespace

STDMETHODIMP CZQPickSinkDispatch::Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                         UINT* argErr) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return fw::Guarded([&]() -> HRESULT {
        switch (id) {
        case kPicked: {
            if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
            fw::Variant unknown;
            // Converting first also accepts an argument passed as VT_DISPATCH; on a mismatch
            // argErr names argument 0, the only one.
            if (FAILED(::VariantChangeType(unknown.receive(), &params->rgvarg[0], 0, VT_UNKNOWN))) {
                if (argErr) *argErr = 0;
                return DISP_E_TYPEMISMATCH;
            }
            // A selection info that is no IHBXSelectionInfo reaches the sink as null.
            fw::ComPtr<IHBXSelectionInfo> info;
            // The pointer can be null even after a successful conversion. `info` releases its
            // reference after Picked returns, so a sink keeping the object needs its own.
            if (IUnknown* p = unknown.get().punkVal) (void)p->QueryInterface(IID_IHBXSelectionInfo, info.put_void());
            return Picked(info.get());
        }
        case kDeactivated: return Deactivated();
        default: return DISP_E_MEMBERNOTFOUND;
        }
    });
}

HRESULT CZQPickSinkDispatch::QueryPickEvents(REFIID riid, void** ppv) {
    if (riid != DIID__IZQPickControlerEvents) return E_NOINTERFACE;
    auto* sink = static_cast<IZQPickControlerEvents*>(this);
    // This reference belongs to the caller, as with QueryInterface.
    sink->AddRef();
    *ppv = sink;
    return S_OK;
}
