/*
 * One template implements both host collections: items are appended, counted and fetched by
 * zero-based position, and none is ever removed. Positions therefore stay valid for the
 * collection's lifetime.
 */
#pragma once
// The host's collections of dispatch pointers and of comparables.
#include <vector>
#include "framework/Hresult.h"
#include "framework/ComObject.h"
#include "HostState.h"
#include "host.h"

// Name must be a named array, as a string literal cannot be a template argument.
template <class Itf, class Item, const char* Name>
class ItemCollection : public fw::ObjectRoot, public Itf {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<Itf>>;

    STDMETHODIMP AddObj(Item* obj) override {
        return HostMethodOf(
            Op("AddObj").c_str(),
            [&] {
                FW_RETURN_HR_IF_NULL(E_POINTER, obj);
                // Order of adding is kept and duplicates are not filtered: the same object added
                // twice takes two positions.
                items_.emplace_back(obj);
                return S_OK;
            },
            static_cast<const void*>(obj));
    }
    STDMETHODIMP Count(long* count) override {
        return HostMethodOf(Op("Count").c_str(), [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, count);
            *count = static_cast<long>(items_.size());
            return S_OK;
        });
    }
    STDMETHODIMP GetObjAt(long index, Item** obj) override {
        return HostMethodOf(
            Op("GetObjAt").c_str(),
            [&] {
                FW_RETURN_HR_IF_NULL(E_POINTER, obj);
                *obj = nullptr;
                // With three items, 0 to 2 succeed; 3 and -1 answer E_INVALIDARG with *obj null.
                if (index < 0 || static_cast<size_t>(index) >= items_.size()) return E_INVALIDARG;
                return items_[static_cast<size_t>(index)].copy_to(obj);
            },
            index);
    }

private:
    // Yields names such as "IDispatchCollection::Count". The temporary string outlives the
    // HostMethodOf call that uses its c_str().
    static std::string Op(const char* method) { return std::string(Name) + "::" + method; }
    std::vector<fw::ComPtr<Item>> items_;
};

inline constexpr char kDispatchCollection[] = "IDispatchCollection";
inline constexpr char kComparableCollection[] = "IMORBComparableCollection";
using DispatchCollection = ItemCollection<IDispatchCollection, IDispatch, kDispatchCollection>;
using ComparableCollection = ItemCollection<IMORBComparableCollection, IMORBComparable, kComparableCollection>;
