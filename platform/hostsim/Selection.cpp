/*
 * Answers the host's COM queries about a selection: which objects are selected, and what was
 * picked last and where. A SelectionInfo holds the ids and an optional pick, and creates object
 * references from ids only when they are asked for. Failures come back as HRESULTs.
 */
#include "Selection.h"

#include "framework/Hresult.h"
#include "HostState.h"
#include "TApiObj.h"

STDMETHODIMP PickInfo::GetObj(IMORBComparable** obj) {
    return HostMethodOf(
        "IHBXPickInfo::GetObj",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, obj);
            *obj = nullptr;
            // A pick may have hit no object; the caller then gets E_FAIL and a null pointer.
            if (id_.isNull()) return E_FAIL;
            ITApiObj* ref = nullptr;
            FW_RETURN_IF_FAILED(TApiObj::Make(id_, &ref));
            *obj = ref;
            return S_OK;
        },
        id_);
}

STDMETHODIMP PickInfo::HasGraphicInfo(long* has) {
    FW_RETURN_HR_IF_NULL(E_POINTER, has);
    *has = graphic_;
    return S_OK;
}

STDMETHODIMP PickInfo::GetPickedPoint(double* x, double* y, double* z) {
    if (!x || !y || !z) return E_POINTER;
    // Without graphic info there is no point to give, and the three outputs stay unwritten, so
    // callers should ask HasGraphicInfo first.
    if (!graphic_) return E_FAIL;
    *x = point_.x;
    *y = point_.y;
    *z = point_.z;
    return S_OK;
}

HRESULT SelectionInfo::Make(IHBXPickInfo* pick, const std::vector<ApiId>& selected, IHBXSelectionInfo** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    return fw::Guarded([&] {
        fw::ObjectPtr<SelectionInfo> info;
        FW_RETURN_IF_FAILED(fw::MakeObject<SelectionInfo>(info));
        info->pick_.reset(pick);
        info->selected_ = selected;
        // One empty slot for each selected id; GetObjAt relies on both vectors having the same
        // length.
        info->items_.resize(selected.size());
        *out = info.detach();
        return S_OK;
    });
}

STDMETHODIMP SelectionInfo::GetLastPickInfo(IHBXPickInfo** pick) {
    return HostMethodOf("IHBXSelectionInfo::GetLastPickInfo", [&] {
        FW_RETURN_HR_IF_NULL(E_POINTER, pick);
        *pick = nullptr;
        if (!pick_) return E_FAIL;
        return pick_.copy_to(pick);
    });
}

STDMETHODIMP SelectionInfo::GetCount(long* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = static_cast<long>(selected_.size());
    return S_OK;
}

STDMETHODIMP SelectionInfo::GetObjAt(long index, IMORBComparable** obj) {
    FW_RETURN_HR_IF_NULL(E_POINTER, obj);
    *obj = nullptr;
    // With 3 objects selected, the valid indexes are 0 to 2.
    if (index < 0 || static_cast<size_t>(index) >= selected_.size()) return E_INVALIDARG;
    fw::ComPtr<IMORBComparable>& item = items_[static_cast<size_t>(index)];
    if (!item) {
        ITApiObj* ref = nullptr;
        // A failure leaves the slot empty, so the next call for this index tries again.
        FW_RETURN_IF_FAILED(TApiObj::Make(selected_[static_cast<size_t>(index)], &ref));
        item = fw::ComPtr<IMORBComparable>::attach(ref);
    }
    return item.copy_to(obj);
}
