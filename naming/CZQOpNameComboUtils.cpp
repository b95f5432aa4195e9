/*
 * Asks the host for its viewers of one role and puts the pick client of each, as an IDispatch,
 * into the collection; viewers without one are skipped.
 */
#include "naming/CZQOpNameComboUtils.h"

#include <algorithm>
#include <span>
#include <utility>

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"

namespace {

inline void FreeTaskMem(IUnknown** p) noexcept { ::CoTaskMemFree(p); }
using UniqueViewerArray = fw::UniqueAny<fw::NullTraits<IUnknown**, FreeTaskMem>>;

}  // namespace

bool CZQOpNameComboUtils::AddViewersOfRole(const wchar_t* role, IHBXViewerManager* viewerManager,
                                           IDispatchCollection* collection) {
    if (!viewerManager) return false;
    short count = 0;
    IUnknown** returned = nullptr;
    const HRESULT hr = viewerManager->GetViewersByRole(fw::Bstr(role).get(), &count, &returned);
    // The array is ours whatever the answer.
    const UniqueViewerArray array(returned);
    if (hr != S_OK) return false;
    // A count of -1, or a null array with a count of 3, gives an empty span.
    const std::span<IUnknown*> viewers(returned, returned ? static_cast<size_t>(std::max<short>(count, 0)) : 0);
    bool added = false;
    for (IUnknown*& slot : viewers) {
        // Taking the reference out of the slot before the tests below releases it even when the
        // viewer is skipped or there is no collection.
        const auto viewer = fw::ComPtr<IUnknown>::attach(std::exchange(slot, nullptr));
        if (!viewer || !collection) continue;
        const auto client = viewer.try_query<IViewerPickClient>();
        if (!client) continue;
        const auto dispatch = client.try_query<IDispatch>();
        if (dispatch && SUCCEEDED(collection->AddObj(dispatch.get()))) added = true;
    }
    return added;
}
