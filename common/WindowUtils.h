#pragma once
// Free functions the controls share: finding the window a control belongs to, moving the
// focus out of a control with Tab, the hidden error text window under a control, frame
// arrays, tolerant comparison of doubles. None keeps state between calls.
#include <windows.h>
#include <memory>
#include <string>

#include "ApiId.h"
#include "QFTran3D.h"
#include "framework/ComPtr.h"
#include "host.h"

class CLSQTextWindow;

// Style bits read while climbing from a control to its container.
inline constexpr LONG kModalFrameStyle = 0x80;           // DS_MODALFRAME
inline constexpr LONG kControlDialogStyle = 0x40010444;  // child, tab stop, control, set-font, 3D look

// The window itself or its nearest ancestor with the modal-frame bit, climbing only
// through child windows; null otherwise.
HWND FindModalFrameAncestor(HWND window);
// The window itself or its nearest ancestor that is a modal frame or a control dialog,
// climbing only through child windows; otherwise the window's direct parent.
HWND FindDialogParent(HWND window);
// The window itself or its nearest top-level ancestor that is a dialog ("#32770"), a
// managed forms host or a managed interop host; null when the chain of parents ends first.
HWND FindHostContainerWindow(HWND window);
// The control's rectangle in the client coordinates of its dialog parent.
RECT* GetControlRectInDialog(RECT* out, HWND control);
bool IsParentWindow(HWND child, HWND parent);

// Moves the focus to the next (Shift: previous) tab item of `container`.
bool TabToNextDialogItem(HWND focus, HWND container);
// Tab out of a control: `inModalFrame` tells whether the move happened within a modal frame.
bool TabOutOfControl(HWND focus, bool* inModalFrame);

// The hidden error text window under a control, a child of its dialog parent; null when
// the control has no parent.
std::unique_ptr<CLSQTextWindow> CreateErrorTextWindow(HWND control);

// True only when the host yields exactly one comparable for the selection; `out` then
// holds it (with a reference of its own); otherwise `out` is left as it was.
bool GetSingleSelectedComparable(IHBXSelectionInfo* info, fw::ComPtr<IMORBComparable>& out);
// Whether the transform built from the object's IZQFrame values is a valid frame.
bool IsValidFrameObject(IUnknown* frameObject);
// Host success; on success `isLocation` tells whether the object's absolute location is
// a location transformation (left alone on failure).
bool IsObjectLocationTransformation(ApiId id, bool& isLocation);
// Gives `transform` the working frame's rotation, keeping its translation; unchanged on failure.
bool ApplyWorkingFrameRotation(QFTran3D& transform);

// Frame array: element (r, c) of the transform at index 4 r + c.
void TransformToArray(const QFTran3D& transform, double* array);
void ArrayToTransform(const double* array, QFTran3D& transform);

// Relative tolerance 1e-10 of the larger magnitude; never absolute.
bool IsNearlyEqual(double a, double b);
bool IsGreaterOrNearlyEqual(double a, double b);

// The user locale's decimal separator; "." when it cannot be read.
std::string GetLocaleDecimalSeparator();
