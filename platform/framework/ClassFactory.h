// The class factory of one object-map row.
#pragma once
#include <windows.h>
#include <ole2.h>

#include "framework/ComObject.h"

namespace fw {

class ClassFactory final : public IClassFactory {
public:
    // Created with one reference, the one the row's cache holds.
    static HRESULT Create(CreatorFn creator, bool aggregatable, IClassFactory** out) noexcept;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    // References beyond the cache's own hold a module lock.
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    ClassFactory(CreatorFn creator, bool aggregatable) noexcept : m_creator(creator), m_aggregatable(aggregatable) {}
    ~ClassFactory() = default;

    CreatorFn m_creator;
    bool m_aggregatable;
    LONG m_refs = 1;
};

}  // namespace fw
