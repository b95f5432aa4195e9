#pragma once
// A fw class living on the stack or in a member instead of through fw::MakeObject: it
// answers what its interface table (and its QueryInterfaceExtra) answers, counts the
// references others take, and deletes nothing.
#include <windows.h>
#include <ole2.h>

namespace zqtest {

template <class T>
class Counted final : public T {
public:
    using T::T;

    // References taken and not yet released.
    LONG refs = 0;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = riid == IID_IUnknown ? T::Interfaces::Identity(static_cast<T*>(this))
                                    : T::Interfaces::Find(static_cast<T*>(this), riid);
        if (*ppv) {
            AddRef();
            return S_OK;
        }
        if constexpr (requires(T & t) { t.QueryInterfaceExtra(riid, ppv); }) {
            return this->QueryInterfaceExtra(riid, ppv);
        } else {
            return E_NOINTERFACE;
        }
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
};

}  // namespace zqtest
