#pragma once
// The IUnknown of a fake that lives on the stack or in a static: it answers IUnknown and
// its one interface, and counts no references.
#include <windows.h>
#include <ole2.h>

namespace zqtest {

template <class Itf>
class StaticObject : public Itf {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = (riid == IID_IUnknown || riid == __uuidof(Itf)) ? static_cast<Itf*>(this) : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

}  // namespace zqtest
