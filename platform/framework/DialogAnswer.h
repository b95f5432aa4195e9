// How a dialog procedure hands back a message map's answer.
#pragma once
#include <windows.h>
#include <optional>

namespace fw {

// Nothing: FALSE, the default dialog procedure goes on. A value: returned directly for
// the messages answered in the procedure's result, otherwise put in DWLP_MSGRESULT.
INT_PTR AnswerDialogMessage(HWND dialog, UINT message, const std::optional<LRESULT>& result) noexcept;

}  // namespace fw
