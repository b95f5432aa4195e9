/*
 * Keeps the object as an id only, so the caller's reference is not held, and builds a new
 * reference from that id on each GetObject call.
 */
#include "frames/CZQObjectFrameBase.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "frames/FrameObjectId.h"

STDMETHODIMP CZQObjectFrameBase::SetObject(ITApiObj* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pObj);
        ApiId id;
        if (!zq::ReadFrameObjectId(pObj, id) || !id.isValid()) return m_refused;
        m_idObject = std::move(id);
        return S_OK;
    });
}

STDMETHODIMP CZQObjectFrameBase::GetObject(ITApiObj** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        *ppObj = nullptr;
        fw::ComPtr<ITApiObj> reference;
        FW_RETURN_IF_FAILED(
            ::CoCreateInstance(CLSID_TApiObj, nullptr, CLSCTX_INPROC_SERVER, IID_ITApiObj, reference.put_void()));
        // If this fails, the ComPtr releases the new object and the caller's pointer stays null;
        // on success detach passes the reference to the caller.
        FW_RETURN_IF_FAILED(reference->SetId(fw::Bstr::FromNarrow(m_idObject.id()).get()));
        *ppObj = reference.detach();
        return S_OK;
    });
}
