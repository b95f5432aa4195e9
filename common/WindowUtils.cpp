/*
 * Climbs chains of parent windows to find the dialog or host window around a control, and uses
 * those searches to move the focus and to place an error text. The dialog searches stop climbing
 * at the first window that is not a child, whereas the container search passes over child windows
 * and tests the class names of the others. The remaining functions ask the host about selections
 * and frames, copy transforms to and from arrays, and compare doubles.
 */
#include "common/WindowUtils.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include <vector>

#include "HostServices.h"
#include "HostWindows.h"
#include "ZQControls.h"
#include "framework/ModuleState.h"

namespace {

constexpr std::string_view kDialogClass = "#32770";
constexpr std::string_view kFormsHostPrefix = "WindowsForms10.Window";  // 21 characters
constexpr std::string_view kWpfHostPrefix = "HwndWrapper";

LONG StyleOf(HWND window) { return static_cast<LONG>(::GetWindowLongPtrA(window, GWL_STYLE)); }
bool IsChild(HWND window) { return (StyleOf(window) & WS_CHILD) != 0; }

// The class name as far as 21 characters: that is all the container tests look at, so a
// longer managed forms class name reads as its common prefix.
std::string ShortClassName(HWND window) {
    // Room for 21 characters and the terminating null. The size is tied to the length of
    // kFormsHostPrefix, because the callers compare for equality: a longer
    // "WindowsForms10.Window.8" is cut to exactly that prefix.
    char name[22] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsWpfHost(const std::string& name) { return name.compare(0, kWpfHostPrefix.size(), kWpfHostPrefix) == 0; }

}  // namespace

HWND FindModalFrameAncestor(HWND window) {
    for (HWND current = window; current; current = ::GetParent(current)) {
        // Tested before the child bit, so a top-level modal frame is still found.
        if (StyleOf(current) & kModalFrameStyle) return current;
        if (!IsChild(current)) return nullptr;
    }
    return nullptr;
}

HWND FindDialogParent(HWND window) {
    for (HWND current = window; current; current = ::GetParent(current)) {
        const LONG style = StyleOf(current);
        // The modal frame needs one bit, but the control dialog style is compared as a whole
        // value.
        if ((style & kModalFrameStyle) || style == kControlDialogStyle) return current;
        if (!(style & WS_CHILD)) break;
    }
    return window ? ::GetParent(window) : nullptr;
}

HWND FindHostContainerWindow(HWND window) {
    // For an owned popup GetParent returns the owner, so the climb can continue from a popup into
    // the window that owns it.
    for (HWND current = window; current; current = ::GetParent(current)) {
        if (IsChild(current)) continue;
        const std::string name = ShortClassName(current);
        if (name == kDialogClass || name == kFormsHostPrefix || IsWpfHost(name)) return current;
    }
    return nullptr;
}

// A control at (10, 20) in a panel that lies at (100, 50) in the dialog comes out at (110, 70);
// directly in the dialog it stays (10, 20).
RECT* GetControlRectInDialog(RECT* out, HWND control) {
    const HWND parent = ::GetParent(control);
    const HWND dialog = FindDialogParent(control);
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length filled in beforehand.
    placement.length = sizeof placement;
    ::GetWindowPlacement(control, &placement);
    *out = placement.rcNormalPosition;
    // The placement is in the direct parent's client coordinates.
    if (dialog && dialog != parent) ::MapWindowPoints(parent, dialog, reinterpret_cast<POINT*>(out), 2);
    return out;
}

bool IsParentWindow(HWND child, HWND parent) { return ::GetParent(child) == parent; }

bool TabToNextDialogItem(HWND focus, HWND container) {
    if (!container) return false;
    // The sign bit of GetKeyState is set while the key is down.
    bool backward = ::GetKeyState(VK_SHIFT) < 0;
    const std::string name = ShortClassName(container);
    if (IsWpfHost(name)) return false;
    if (name == kFormsHostPrefix) backward = !backward;
    // The focus then moves through WM_NEXTDLGCTL, whose TRUE marks the first parameter as a window
    // handle. The dialog thereby also updates its default button, which a bare SetFocus would not
    // do.
    const HWND next = ::GetNextDlgTabItem(container, focus, backward);
    if (!next) return false;
    ::SendMessageA(container, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    return true;
}

bool TabOutOfControl(HWND focus, bool* inModalFrame) {
    *inModalFrame = true;
    // A modal frame takes precedence, and its answer is final: the host container is not tried
    // when the frame has no next item.
    if (const HWND frame = FindModalFrameAncestor(focus)) return TabToNextDialogItem(focus, frame);
    *inModalFrame = false;
    if (const HWND host = FindHostContainerWindow(focus)) return TabToNextDialogItem(focus, host);
    return false;
}

std::unique_ptr<CLSQTextWindow> CreateErrorTextWindow(HWND control) {
    fw::ModuleState state;
    RECT r{};
    GetControlRectInDialog(&r, control);
    const HWND dialog = FindDialogParent(control);
    if (!dialog) return nullptr;
    // As high as the control, directly below it and 100 pixels wider: a control at (10, 20)-(60,
    // 40) gives (10, 40)-(160, 60).
    const RECT textRect{r.left, r.bottom, r.right + 100, r.bottom + (r.bottom - r.top)};
    auto text = std::make_unique<CLSQTextWindow>();
    text->SetMultiLine(true);
    // Without WS_VISIBLE in the style the window starts hidden; showing it is left to the caller.
    if (!text->Create(dialog, WS_CHILD, "", textRect, -1)) return nullptr;
    text->SetText("You can not put\n Numbers\n in MORB");
    text->SetBkColor(RGB(255, 255, 223));
    text->SetTextColor(RGB(0, 0, 0));
    return text;
}

bool GetSingleSelectedComparable(IHBXSelectionInfo* info, fw::ComPtr<IMORBComparable>& out) {
    std::vector<IMORBComparable*> items;
    items.reserve(64);
    // The host lends the items: they live with the selection info, and none is released here.
    if (!CApSelWrapper::the().getComparableItemsFromSelectionInfo(info, items) || items.size() != 1) return false;
    out = fw::ComPtr<IMORBComparable>(items.front());
    return out.get() != nullptr;
}

bool IsValidFrameObject(IUnknown* frameObject) {
    fw::ComPtr<IZQFrame> frame;
    if (!frameObject || FAILED(frameObject->QueryInterface(IID_IZQFrame, reinterpret_cast<void**>(frame.put()))))
        return false;
    CARRAY values{};
    if (FAILED(frame->GetFrame(&values))) return false;
    QFTran3D transform;
    ArrayToTransform(values, transform);
    return transform.isValidFrame();
}

bool IsObjectLocationTransformation(ApiId id, bool& isLocation) {
    QFTran3D location;
    if (!apiObjGetAbsLoc(id, location)) return false;
    isLocation = location.isLocationTransformation();
    return true;
}

bool ApplyWorkingFrameRotation(QFTran3D& transform) {
    QFTran3D working;
    if (!appGetWorkingFrameLocation(working)) return false;
    double rx = 0, ry = 0, rz = 0;
    working.getRotationRPY(rx, ry, rz);
    transform.setRotationRPY(QFVec3D{rx, ry, rz});
    return true;
}

// Row by row, so element (1, 3) lands at index 7; the array must have room for 16 doubles.
void TransformToArray(const QFTran3D& transform, double* array) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) array[4 * r + c] = transform(r, c);
}

void ArrayToTransform(const double* array, QFTran3D& transform) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) transform(r, c) = array[4 * r + c];
}

// For values near 1e6 the tolerance is about 1e-4. Zero equals only zero, since against 1e-20 the
// tolerance is just 1e-30. A NaN makes the comparison false.
bool IsNearlyEqual(double a, double b) { return std::fmax(std::fabs(a), std::fabs(b)) * 1e-10 >= std::fabs(a - b); }

// An `a` slightly below `b` but within the tolerance also counts.
bool IsGreaterOrNearlyEqual(double a, double b) { return IsNearlyEqual(a, b) || a > b; }

std::string GetLocaleDecimalSeparator() {
    // With a zero buffer size the call returns the length needed, terminating null included.
    const int size = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0);
    if (size > 0) {
        std::string value(static_cast<size_t>(size), '\0');
        if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, value.data(), size) > 0) {
            // Drops that null, which would otherwise stay in the string as a character.
            value.resize(std::strlen(value.c_str()));
            return value;
        }
    }
    return ".";
}
