#include "framework/DialogAnswer.h"

namespace fw {

namespace {

// Dialog procedures answer these messages in their return value, all others in DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return false;
    }
}

}  // namespace

INT_PTR AnswerDialogMessage(HWND dialog, UINT message, const std::optional<LRESULT>& result) noexcept {
    if (!result) return FALSE;
    if (AnswersDirectly(message)) return static_cast<INT_PTR>(*result);
    ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, *result);
    return TRUE;
}

}  // namespace fw
