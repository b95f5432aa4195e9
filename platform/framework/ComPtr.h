// Interface smart pointer.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <utility>

namespace fw {

template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Takes a new reference.
    explicit ComPtr(T* p) noexcept : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    ComPtr(const ComPtr& o) noexcept : ComPtr(o.m_p) {}
    ComPtr(ComPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U>
    ComPtr(const ComPtr<U>& o) noexcept : ComPtr(static_cast<T*>(o.get())) {}
    ComPtr& operator=(const ComPtr& o) noexcept {
        ComPtr(o).swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        ComPtr(std::move(o)).swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~ComPtr() { reset(); }

    // Adopts a reference the caller already owns.
    static ComPtr attach(T* p) noexcept {
        ComPtr r;
        r.m_p = p;
        return r;
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // The member is nulled before Release(), so a re-entrant call sees no object.
    void reset(T* p = nullptr) noexcept {
        if (p) p->AddRef();
        T* old = std::exchange(m_p, p);
        if (old) old->Release();
    }
    T* detach() noexcept { return std::exchange(m_p, nullptr); }
    void swap(ComPtr& o) noexcept { std::swap(m_p, o.m_p); }

    // Out parameters: release what was held, then hand out the address.
    T** put() noexcept {
        reset();
        return &m_p;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    IUnknown** put_unknown() noexcept { return reinterpret_cast<IUnknown**>(put()); }

    // Hands a new reference to an out parameter (null pointer: E_POINTER).
    HRESULT copy_to(T** out) const noexcept {
        if (!out) return E_POINTER;
        *out = m_p;
        if (m_p) m_p->AddRef();
        return S_OK;
    }
    template <class U>
    HRESULT copy_to(U** out) const noexcept {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!m_p) return E_NOINTERFACE;
        return m_p->QueryInterface(__uuidof(U), reinterpret_cast<void**>(out));
    }

    template <class U>
    HRESULT query(ComPtr<U>& out) const noexcept {
        out.reset();
        if (!m_p) return E_NOINTERFACE;
        return m_p->QueryInterface(__uuidof(U), out.put_void());
    }
    // Null when the object lacks the interface.
    template <class U>
    ComPtr<U> try_query() const noexcept {
        ComPtr<U> r;
        query(r);
        return r;
    }

private:
    T* m_p = nullptr;
};

template <class T, class U>
bool operator==(const ComPtr<T>& a, const ComPtr<U>& b) noexcept {
    return a.get() == b.get();
}
template <class T>
bool operator==(const ComPtr<T>& a, std::nullptr_t) noexcept {
    return a.get() == nullptr;
}

// True when both pointers belong to the same COM object (IUnknown identity).
inline bool SameObject(IUnknown* a, IUnknown* b) noexcept {
    if (!a || !b) return a == b;
    ComPtr<IUnknown> ua, ub;
    if (FAILED(a->QueryInterface(IID_IUnknown, ua.put_void()))) return false;
    if (FAILED(b->QueryInterface(IID_IUnknown, ub.put_void()))) return false;
    return ua.get() == ub.get();
}

}  // namespace fw
