#pragma once
// The kit's recording sink on the pick controller's events, its calls read as
// "Picked(part_1)", "Picked(-)" (no picked object), "Picked(?)" (no selection info) and
// "Deactivated".
#include <windows.h>
#include <ole2.h>

#include <string>

#include "ZQControls.h"
#include "framework/ComObject.h"
#include "HostApi.h"
#include "support/RecordingSink.h"

inline constexpr DISPID kPicked = 1, kDeactivated = 2;

inline std::string PickedId(const VARIANT& info) {
    if (info.vt != VT_UNKNOWN) return zqtest::DefaultArgumentText(info);
    fw::ComPtr<IHBXSelectionInfo> selection;
    if (!info.punkVal || FAILED(info.punkVal->QueryInterface(IID_IHBXSelectionInfo, selection.put_void()))) return "?";
    CApPickWrapperObject pick;
    ApiId id;
    if (!CApSelWrapper::the().getLastPickFromSelectionInfo(selection.get(), pick) || !pick.getObjId(id)) return "-";
    return id.id();
}

inline HRESULT MakePickRecorder(fw::ObjectPtr<zqtest::RecordingSink>& out) {
    static constexpr zqtest::EventName names[] = {{kPicked, "Picked"}, {kDeactivated, "Deactivated"}};
    return fw::MakeObject<zqtest::RecordingSink>(out, DIID__IZQPickControlerEvents, names, PickedId);
}
