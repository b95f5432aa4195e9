/*
 * Places and fills the message window of a vector grid. ShowVectorMessage takes the pending text
 * from the utilities and calls PlaceVectorMessage before showing it.
 */
#include "vectors/VectorMessage.h"

#include <string>

#include "HostWindows.h"
#include "common/WindowUtils.h"
#include "vectors/CZQGridVecUtilities.h"

void PlaceVectorMessage(CLSQTextWindow* window, HWND control) {
    if (!window || !control) return;
    RECT r{};
    GetControlRectInDialog(&r, control);
    window->PlaceWindow(POINT{r.left, r.bottom});
}

void ShowVectorMessage(CLSQTextWindow* window, CZQGridVecUtilities& utilities, HWND control) {
    std::string message;
    if (window) {
        if (utilities.GetMessage(message)) {
            window->SetText(message.c_str());
            PlaceVectorMessage(window, control);
            // Shown without activation, so the keyboard focus stays in the cell being edited.
            window->ShowWindow(SW_SHOWNA);
        } else {
            window->ShowWindow(SW_HIDE);
        }
    }
    utilities.ClearMessage();
}
