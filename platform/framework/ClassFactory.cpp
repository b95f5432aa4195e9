/*
 * Creates instances through an object-map row's creator and keeps the module locked while anyone
 * besides the row's cache holds the factory.
 */
#include "framework/ClassFactory.h"

#include <new>

#include "framework/Hresult.h"

namespace fw {

HRESULT ClassFactory::Create(CreatorFn creator, bool aggregatable, IClassFactory** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    auto* f = new (std::nothrow) ClassFactory(creator, aggregatable);
    FW_RETURN_HR_IF_NULL(E_OUTOFMEMORY, f);
    *out = f;
    return S_OK;
}

STDMETHODIMP ClassFactory::QueryInterface(REFIID riid, void** ppv) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppv);
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() {
    const LONG n = ::InterlockedIncrement(&m_refs);
    // The cache owns the first reference, so going from 1 to 2 means an outside holder has arrived
    // and takes one module lock. Going from 2 to 3 takes no more, and Release gives the lock back
    // on the way from 2 to 1.
    if (n == 2) ModuleLock();
    return static_cast<ULONG>(n);
}

STDMETHODIMP_(ULONG) ClassFactory::Release() {
    const LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 1) ModuleUnlock();
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    FW_RETURN_HR_IF_NULL(E_POINTER, ppv);
    *ppv = nullptr;
    // An outer object must ask for IUnknown, since it needs the inner object's own non-delegating
    // unknown to control its lifetime.
    if (outer && (!m_aggregatable || riid != IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    if (!m_creator) return CLASS_E_CLASSNOTAVAILABLE;
    return Guarded([&] { return m_creator(outer, riid, ppv); });
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
    if (lock) ModuleLock();
    else ModuleUnlock();
    return S_OK;
}

}  // namespace fw
