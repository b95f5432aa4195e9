#pragma once
// Objects of the sweep's own that stand where the library's would.
//
// NeutralObject: the object a sweep passes where an interface pointer is asked for; it
// answers IUnknown and IDispatch only and counts the references others keep.
// StubInstance: any interface of the type library with every method a no-op answering S_OK;
// the same arguments invoked on it through the same type information show which references
// oleaut32 itself keeps, so that only the library's are counted.
#include <windows.h>
#include <ole2.h>

#include <array>

namespace reliability {

class NeutralObject final : public IDispatch {
public:
    LONG refs = 1;  // the sweep's own

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }
};

class StubInstance {
public:
    StubInstance() {
        m_vtable[0] = reinterpret_cast<void*>(&StubInstance::QueryInterface);
        m_vtable[1] = reinterpret_cast<void*>(&StubInstance::AddRef);
        m_vtable[2] = reinterpret_cast<void*>(&StubInstance::Release);
        for (std::size_t i = 3; i < m_vtable.size(); ++i) m_vtable[i] = reinterpret_cast<void*>(&StubInstance::Nothing);
    }
    StubInstance(const StubInstance&) = delete;
    StubInstance& operator=(const StubInstance&) = delete;

    void* instance() noexcept { return &m_self; }

private:
    struct Self {
        void** vtable;
        LONG refs;
    };
    // Every method of an interface returns an HRESULT and the caller clears the stack, so
    // one function without parameters stands for all of them.
    static HRESULT STDMETHODCALLTYPE Nothing() { return S_OK; }
    static HRESULT STDMETHODCALLTYPE QueryInterface(Self* self, REFIID, void** ppv) {
        if (!ppv) return E_POINTER;
        *ppv = self;
        ++self->refs;
        return S_OK;
    }
    static ULONG STDMETHODCALLTYPE AddRef(Self* self) { return static_cast<ULONG>(++self->refs); }
    static ULONG STDMETHODCALLTYPE Release(Self* self) { return static_cast<ULONG>(--self->refs); }

    std::array<void*, 256> m_vtable{};
    Self m_self{m_vtable.data(), 1};
};

}  // namespace reliability
