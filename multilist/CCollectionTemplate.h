#pragma once
// An ordered collection of interface pointers behind a dual collection interface.
// Every non-null entry holds one reference; entries are found by pointer equality
// (first match from the front, no QueryInterface for identity); null entries are kept.
#include <windows.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/ComPtr.h"
#include "framework/Hresult.h"

template <class Item, class DispatchBase>
class CCollectionTemplate : public DispatchBase {
public:
    static constexpr std::size_t kGrowBy = 64;

    CCollectionTemplate() { m_items.reserve(kGrowBy); }
    virtual ~CCollectionTemplate() { ReleaseAll(); }

    STDMETHODIMP AddObj(Item* item) override {
        return fw::Guarded([&] { return InsertAt(m_items.size(), item); });
    }

    STDMETHODIMP RemoveObj(Item* item) override {
        return fw::Guarded([&] {
            const int i = Find(item);
            if (i < 0) return E_FAIL;
            TakeOut(static_cast<std::size_t>(i));
            // A null entry goes, but the call still reports that nothing was released.
            return item ? S_OK : E_FAIL;
        });
    }

    STDMETHODIMP get_Count(int* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<int>(m_items.size());
        return S_OK;
    }

    STDMETHODIMP GetObjAt(int index, Item** item) override {
        if (!item) return E_POINTER;
        *item = nullptr;
        if (!IsIndex(index)) return S_FALSE;
        return m_items[static_cast<std::size_t>(index)].copy_to(item);
    }

    STDMETHODIMP RemoveObjAt(int index) override {
        return fw::Guarded([&] {
            if (!IsIndex(index)) return S_FALSE;
            return TakeOut(static_cast<std::size_t>(index)) ? S_OK : S_FALSE;
        });
    }

    STDMETHODIMP Clear() override {
        ReleaseAll();
        return S_OK;
    }

    // Operations for callers inside the library only.
    HRESULT IndexOf(Item* item, int* index) {
        if (!index) return E_POINTER;
        *index = Find(item);
        return *index < 0 ? S_FALSE : S_OK;
    }

    // Moves `item` directly after `reference`.
    HRESULT MoveAfter(Item* item, Item* reference) { return Move(item, reference, true); }
    // Moves `item` directly before `reference`.
    HRESULT MoveBefore(Item* item, Item* reference) { return Move(item, reference, false); }

    HRESULT InsertAfter(Item* item, Item* reference) {
        return fw::Guarded([&] {
            const int j = Find(reference);
            if (j < 0) return S_FALSE;
            return InsertAt(static_cast<std::size_t>(j) + 1, item);
        });
    }

    HRESULT InsertBefore(Item* item, Item* reference) {
        return fw::Guarded([&] {
            const int j = Find(reference);
            if (j < 0) return S_FALSE;
            return InsertAt(static_cast<std::size_t>(j), item);
        });
    }

    std::size_t Capacity() const noexcept { return m_items.capacity(); }

private:
    bool IsIndex(int index) const noexcept { return index >= 0 && static_cast<std::size_t>(index) < m_items.size(); }

    int Find(Item* item) const noexcept {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    // The capacity grows in steps of 64 entries.
    HRESULT InsertAt(std::size_t k, Item* item) {
        if (m_items.size() == m_items.capacity()) m_items.reserve(m_items.capacity() + kGrowBy);
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(k), fw::ComPtr<Item>(item));
        return S_OK;
    }

    // Removes entry k and gives back its reference; false when it was a null entry.
    bool TakeOut(std::size_t k) {
        fw::ComPtr<Item> item = std::move(m_items[k]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(k));
        return item != nullptr;  // its reference goes as it leaves scope
    }

    HRESULT Move(Item* item, Item* reference, bool after) {
        const int i = Find(item), j = Find(reference);
        if (i < 0 || j < 0) return S_FALSE;
        if (i == j) return S_OK;  // an entry relative to itself stays where it is
        fw::ComPtr<Item> moving = std::move(m_items[static_cast<std::size_t>(i)]);
        m_items.erase(m_items.begin() + i);
        // After the erase the reference sits one place earlier when it was behind the item.
        const int ref = i < j ? j - 1 : j;
        const int at = after ? ref + 1 : ref;
        m_items.insert(m_items.begin() + at, std::move(moving));
        return S_OK;
    }

    // From the back, one by one; the entry leaves the vector before its Release, so a
    // re-entrant call during the release sees a consistent collection.
    void ReleaseAll() noexcept {
        while (!m_items.empty()) {
            fw::ComPtr<Item> item = std::move(m_items.back());
            m_items.pop_back();
        }
    }

    std::vector<fw::ComPtr<Item>> m_items;
};
