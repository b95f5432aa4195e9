// A COM enumerator over a snapshot taken when it was made (IEnumConnections,
// IEnumConnectionPoints, ...). Clones share the snapshot.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <memory>
#include <vector>

#include "framework/ComObject.h"
#include "framework/Hresult.h"

namespace fw {

// Policy: `using Stored = ...; using Elem = ...; static Elem CopyOut(const Stored&);`
// CopyOut hands the caller its own references.
template <class IEnum, class Policy>
class Enumerator : public ObjectRoot, public IEnum {
public:
    using Interfaces = InterfaceTable<Iface<IEnum>>;
    using Stored = typename Policy::Stored;
    using Elem = typename Policy::Elem;
    using Items = std::shared_ptr<const std::vector<Stored>>;

    // items must not be null, since the methods dereference it unchecked; pos lets Clone start in
    // mid-sequence.
    explicit Enumerator(Items items, size_t pos = 0) noexcept : m_items(std::move(items)), m_pos(pos) {}

    static HRESULT Make(Items items, IEnum** out) noexcept {
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        *out = nullptr;
        ComPtr<Object<Enumerator>> e;
        // The new object holds a share of the snapshot; detach passes its reference to the caller.
        FW_RETURN_IF_FAILED(Object<Enumerator>::Create(e, std::move(items)));
        *out = e.detach();
        return S_OK;
    }

    // Returns S_FALSE when fewer than count were left: with 5 items at position 3, Next(4) yields
    // 2 and ends at 5. fetched may be null only for a count of 1, where the return code already
    // tells the number.
    STDMETHODIMP Next(ULONG count, Elem* out, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        if (!fetched && count != 1) return E_INVALIDARG;
        ULONG n = 0;
        for (; n < count && m_pos < m_items->size(); ++n, ++m_pos) out[n] = Policy::CopyOut((*m_items)[m_pos]);
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        const size_t left = m_items->size() - m_pos;
        // Comparing with the remainder avoids overflow in m_pos + count. Skipping exactly to the
        // end is still S_OK.
        if (count > left) {
            m_pos = m_items->size();
            return S_FALSE;
        }
        m_pos += count;
        return S_OK;
    }
    STDMETHODIMP Reset() override {
        m_pos = 0;
        return S_OK;
    }
    // The copy starts at the current position and then advances independently.
    STDMETHODIMP Clone(IEnum** out) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        *out = nullptr;
        ComPtr<Object<Enumerator>> e;
        FW_RETURN_IF_FAILED(Object<Enumerator>::Create(e, m_items, m_pos));
        *out = e.detach();
        return S_OK;
    }

private:
    Items m_items;
    // Next index to hand out; equal to the size at the end.
    size_t m_pos;
};

}  // namespace fw
