#pragma once
// The message window under a vector grid control: the utilities' range and syntax messages.
#include <windows.h>

class CLSQTextWindow;
class CZQGridVecUtilities;

// Puts `window` under `control` (the control's own window), in its dialog's coordinates.
void PlaceVectorMessage(CLSQTextWindow* window, HWND control);
// Shows the utilities' pending message under `control`, or hides the window when there is
// none; the message is used up either way.
void ShowVectorMessage(CLSQTextWindow* window, CZQGridVecUtilities& utilities, HWND control);
