/*
 * Keeps the selection focus, which at most one client holds at a time, and delivers picks as
 * selection events. TakeFocus displaces the previous holder and hands out a cookie, which
 * ReleaseFocus requires back. Fire builds a selection info from the pick and the current selection
 * and sends it to the sinks on the event source, but only while someone holds the focus.
 */
#include "FocusManager.h"

#include "framework/Hresult.h"
#include "HostState.h"
#include "Selection.h"

namespace {
fw::ObjectPtr<SelectionFocusManager>& Single() {
    // Never destroyed: at process exit its sinks may belong to DLLs already unloaded.
    static auto* manager = new fw::ObjectPtr<SelectionFocusManager>();
    return *manager;
}
}  // namespace

HRESULT SelectionFocusManager::The(ISelectionFocusManager** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    if (!Single()) FW_RETURN_IF_FAILED(fw::MakeObject<SelectionFocusManager>(Single()));
    return Single().copy_to(out);
}

// Borrowed, not AddRef'd, and null until The has made the manager.
SelectionFocusManager* SelectionFocusManager::Instance() { return Single().get(); }

// The event source is made with the manager, so Fire and GetEventSource can use it without a null
// check.
HRESULT SelectionFocusManager::FinalConstruct() { return fw::MakeObject<SelectionEventSource>(source_); }

STDMETHODIMP SelectionFocusManager::TakeFocus(IPickProviderCollection* providers, IHBXUIFocusClient* client,
                                              DWORD* cookie, long* active) {
    return HostMethodOf(
        "ISelectionFocusManager::TakeFocus",
        [&] {
            // Arguments are checked before TakeAway, so a bad call leaves the present holder in
            // place.
            if (!cookie || !active) return E_POINTER;
            FW_RETURN_HR_IF_NULL(E_INVALIDARG, client);
            // The previous holder loses the focus to the new one.
            TakeAway();
            holder_.reset(client);
            providers_.reset(providers);
            // A new cookie per grant stops a former holder from releasing its successor: if A got
            // 5 and B then got 6, ReleaseFocus(5) is refused.
            cookie_ = next_++;
            *cookie = cookie_;
            *active = 1;
            return S_OK;
        },
        static_cast<const void*>(providers));
}

STDMETHODIMP SelectionFocusManager::ReleaseFocus(DWORD cookie) {
    return HostMethodOf(
        "ISelectionFocusManager::ReleaseFocus",
        [&] {
            if (!holder_ || cookie != cookie_) return E_INVALIDARG;
            // A client that gives up the focus itself gets no FocusTakenAway call.
            holder_.reset();
            providers_.reset();
            return S_OK;
        },
        cookie);
}

STDMETHODIMP SelectionFocusManager::GetEventSource(IUnknown** source) {
    return HostMethodOf("ISelectionFocusManager::GetEventSource", [&] {
        FW_RETURN_HR_IF_NULL(E_POINTER, source);
        *source = static_cast<IConnectionPointContainer*>(source_.get());
        (*source)->AddRef();
        return S_OK;
    });
}

bool SelectionFocusManager::Fire(IHBXPickInfo* pick) {
    if (!holder_) return false;
    fw::ComPtr<IHBXSelectionInfo> info;
    if (FAILED(SelectionInfo::Make(pick, HostState::the().selection, info.put()))) return false;
    // Sinks are reached whether or not they belong to the holder, and their results are ignored.
    // The info is released when Fire returns, so a sink that keeps it must AddRef it.
    source_->Point(0).ForEachSink<IHBXSelectionEvents>(
        [&](IHBXSelectionEvents* sink) { sink->SelectionChanged(info.get()); });
    return true;
}

bool SelectionFocusManager::TakeAway() {
    // Cleared first: the client may take the focus again from inside its callback.
    fw::ComPtr<IHBXUIFocusClient> holder = std::move(holder_);
    providers_.reset();
    if (!holder) return false;
    long flag = 0;
    // The client is told, not asked: neither the flag nor the result is looked at. The local
    // pointer keeps it alive during the callback.
    holder->FocusTakenAway(&flag);
    return true;
}
