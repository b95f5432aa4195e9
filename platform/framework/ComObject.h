// Object root, interface tables and the concrete COM objects built from a class.
//
//   class CFoo : public fw::ObjectRoot, public fw::Dispatch<IFoo>, public ISupportErrorInfo {
//   public:
//       using Interfaces = fw::InterfaceTable<fw::Iface<IFoo, IDispatch>, fw::Iface<ISupportErrorInfo>>;
//       ...
//   };
//
// The class implements its interfaces' methods but not IUnknown: fw::Object<CFoo> (alone)
// and fw::AggObject<CFoo> (inside an aggregate) supply it.
#pragma once
#include <windows.h>

#include "framework/MessageScope.h"
#include <ole2.h>
#include <new>
#include <type_traits>
#include <utility>

#include "framework/ComPtr.h"
#include "framework/Module.h"

namespace fw {

// One table row: answers __uuidof(Itf) and each of `Also` with the object's Itf*.
template <class Itf, class... Also>
struct Iface {
    template <class T>
    static void* Match(T* obj, REFIID riid) noexcept {
        if (riid == __uuidof(Itf) || ((riid == __uuidof(Also)) || ...)) return static_cast<Itf*>(obj);
        return nullptr;
    }
    template <class T>
    static IUnknown* Identity(T* obj) noexcept {
        return static_cast<Itf*>(obj);
    }
};

// The ordered interface table. The first row's interface is the object's IUnknown.
template <class First, class... Rest>
struct InterfaceTable {
    template <class T>
    static void* Find(T* obj, REFIID riid) noexcept {
        void* p = First::Match(obj, riid);
        ((p = p ? p : Rest::Match(obj, riid)), ...);
        return p;
    }
    template <class T>
    static IUnknown* Identity(T* obj) noexcept {
        return First::Identity(obj);
    }
};

// Base of every COM class. Hooks the concrete object calls:
//   HRESULT FinalConstruct()   after construction, the object held once; failure destroys it
//   void FinalRelease()        when the last reference goes, before destruction; the object
//                              is held once during it, so callbacks may AddRef/Release safely
// A class may also define `HRESULT QueryInterfaceExtra(REFIID, void**)` for IIDs its
// table does not answer (it must null nothing and AddRef what it returns).
class ObjectRoot {
public:
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

    // The controlling unknown: the outer object when aggregated, else the object's own.
    IUnknown* ControllingUnknown() const noexcept { return m_controlling; }

protected:
    ObjectRoot() = default;
    ~ObjectRoot() = default;

private:
    template <class>
    friend class Object;
    template <class>
    friend class Contained;
    template <class>
    friend class AggObject;
    IUnknown* m_controlling = nullptr;
};

namespace detail {

template <class T>
HRESULT TableQuery(T* obj, REFIID riid, void** ppv) noexcept {
    void* p = T::Interfaces::Find(obj, riid);
    if (!p) {
        if constexpr (requires { obj->QueryInterfaceExtra(riid, ppv); }) {
            return obj->QueryInterfaceExtra(riid, ppv);
        } else {
            return E_NOINTERFACE;
        }
    }
    static_cast<IUnknown*>(p)->AddRef();
    *ppv = p;
    return S_OK;
}

// Runs FinalRelease with the count held at one, then deletes.
// Inside a window procedure of the library the object goes once the outermost has returned
// (MessageScope): the procedures under the call that released it may still use it.
template <class Obj>
void DestroyFromZero(Obj* self, LONG& refs) noexcept {
    refs = 1;
    auto destroy = [self] {
        self->FinalRelease();
        delete self;
    };
    if (!MessageScope::Inside()) return destroy();
    try {
        MessageScope::Defer(destroy);
    } catch (...) {
        destroy();
    }
}

}  // namespace detail

// A class standing alone: owns the one reference count, holds a module lock while alive.
template <class T>
class Object final : public T {
public:
    template <class... Args>
    explicit Object(Args&&... args) : T(std::forward<Args>(args)...) {
        ModuleLock();
        this->m_controlling = T::Interfaces::Identity(static_cast<T*>(this));
    }
    ~Object() { ModuleUnlock(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = this->m_controlling;
            this->m_controlling->AddRef();
            return S_OK;
        }
        return detail::TableQuery<T>(this, riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG n = ::InterlockedDecrement(&m_refs);
        if (n == 0) detail::DestroyFromZero(this, m_refs);
        return static_cast<ULONG>(n);
    }

    // Creates the object with one reference held by `out`, FinalConstruct done.
    template <class... Args>
    static HRESULT Create(ComPtr<Object>& out, Args&&... args) noexcept {
        out.reset();
        Object* p = nullptr;
        try {
            p = new Object(std::forward<Args>(args)...);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
        p->m_refs = 1;
        const HRESULT hr = p->FinalConstruct();
        if (FAILED(hr)) {
            p->m_refs = 0;
            delete p;
            return hr;
        }
        out = ComPtr<Object>::attach(p);
        return S_OK;
    }

private:
    LONG m_refs = 0;
};

// The class inside an aggregate: every IUnknown call goes to the outer object.
template <class T>
class Contained final : public T {
public:
    template <class... Args>
    explicit Contained(IUnknown* outer, Args&&... args) : T(std::forward<Args>(args)...) {
        this->m_controlling = outer;
    }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        return this->m_controlling->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return this->m_controlling->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return this->m_controlling->Release(); }
};

// The non-delegating inner unknown of an aggregated class: the outer holds it, and it owns
// the one reference count of the contained object.
template <class T>
class AggObject final : public IUnknown {
public:
    template <class... Args>
    explicit AggObject(IUnknown* outer, Args&&... args) : m_inner(outer, std::forward<Args>(args)...) {
        ModuleLock();
    }
    ~AggObject() { ModuleUnlock(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return detail::TableQuery<T>(static_cast<T*>(&m_inner), riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG n = ::InterlockedDecrement(&m_refs);
        if (n == 0) detail::DestroyFromZero(this, m_refs);
        return static_cast<ULONG>(n);
    }
    void FinalRelease() { m_inner.FinalRelease(); }

    T& Inner() noexcept { return m_inner; }

    template <class... Args>
    static HRESULT Create(IUnknown* outer, ComPtr<IUnknown>& out, Args&&... args) noexcept {
        out.reset();
        AggObject* p = nullptr;
        try {
            p = new AggObject(outer, std::forward<Args>(args)...);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
        p->m_refs = 1;
        const HRESULT hr = p->m_inner.FinalConstruct();
        if (FAILED(hr)) {
            p->m_refs = 0;
            delete p;
            return hr;
        }
        out = ComPtr<IUnknown>::attach(p);
        return S_OK;
    }

private:
    Contained<T> m_inner;
    LONG m_refs = 0;
};

// A ComPtr to a class's concrete standalone object.
template <class T>
using ObjectPtr = ComPtr<Object<T>>;

// Makes a standalone object for the library's own use: `auto hr = fw::MakeObject<CFoo>(p);`
template <class T, class... Args>
HRESULT MakeObject(ObjectPtr<T>& out, Args&&... args) noexcept {
    return Object<T>::Create(out, std::forward<Args>(args)...);
}

// The instance creator of an object-map row: a standalone object, or with `outer` the
// aggregated form (riid must then be IID_IUnknown; the class factory checks that and
// whether the row aggregates).
using CreatorFn = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

template <class T>
HRESULT CreatorFor(IUnknown* outer, REFIID riid, void** ppv) noexcept {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) {
        if (riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        ComPtr<IUnknown> inner;
        const HRESULT hr = AggObject<T>::Create(outer, inner);
        if (FAILED(hr)) return hr;
        *ppv = inner.detach();
        return S_OK;
    }
    ObjectPtr<T> obj;
    const HRESULT hr = Object<T>::Create(obj);
    if (FAILED(hr)) return hr;
    return obj->QueryInterface(riid, ppv);
}

}  // namespace fw
