#include "framework/ModelessDialog.h"

#include "framework/DialogAnswer.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"

namespace fw {

namespace {

// Posted to the dialog: a destruction asked for while its handlers ran.
const UINT kDestroyLater = ::RegisterWindowMessageW(L"fw.ModelessDialog.DestroyLater");

// WM_INITDIALOG's parameter; `madeWindow` outlives the object should it delete itself
// during the creation.
struct CreateParams {
    ModelessDialog* dialog;
    bool* madeWindow;
};

}  // namespace

ModelessDialog::~ModelessDialog() {
    // Deleted with its window still there (not from PostNcDestroy): the window must not
    // reach a freed object.
    if (m_hWnd) {
        ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
        ::DestroyWindow(m_hWnd);
    }
}

bool ModelessDialog::Create(HWND owner) {
    if (m_hWnd) return false;
    ModuleState state;
    bool madeWindow = false;
    CreateParams init{this, &madeWindow};
    const HWND window = ::CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(m_templateId), owner, DialogProc,
                                             reinterpret_cast<LPARAM>(&init));
    return window || madeWindow;
}

ModelessDialog* ModelessDialog::FromWindow(HWND window) noexcept {
    if (!window || ::GetWindowLongPtrW(window, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&DialogProc)) return nullptr;
    return reinterpret_cast<ModelessDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
}

void ModelessDialog::DestroyWindow() noexcept {
    if (!m_hWnd) return;
    if (m_nHandlerDepth > 0) {
        m_bDestroyPending = true;
        return;
    }
    ::DestroyWindow(m_hWnd);
}

void ModelessDialog::PostDestroy() noexcept {
    if (m_bDestroyPosted || !m_hWnd) return;
    m_bDestroyPosted = ::PostMessageW(m_hWnd, kDestroyLater, 0, 0) != FALSE;
}

ModelessDialog::HandlerScope::HandlerScope(ModelessDialog& dialog) noexcept : m_dialog(dialog) {
    ++m_dialog.m_nHandlerDepth;
}

ModelessDialog::HandlerScope::~HandlerScope() {
    if (--m_dialog.m_nHandlerDepth == 0 && m_dialog.m_bDestroyPending) m_dialog.PostDestroy();
}

std::optional<LRESULT> ModelessDialog::ProcessMessage(UINT message, WPARAM wp, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;  // the focus goes to the first tab item
    if (message == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (LOWORD(wp) == IDOK) {
            OnOK();
            return 0;
        }
        if (LOWORD(wp) == IDCANCEL) {
            OnCancel();
            return 0;
        }
    }
    return std::nullopt;
}

void ModelessDialog::OnOK() { DestroyWindow(); }

void ModelessDialog::OnCancel() { DestroyWindow(); }

INT_PTR CALLBACK ModelessDialog::DialogProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_INITDIALOG) {
        // Messages before it (WM_SETFONT) find no object and go to the default procedure.
        const auto* init = reinterpret_cast<const CreateParams*>(lp);
        ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(init->dialog));
        init->dialog->m_hWnd = window;
        *init->madeWindow = true;
    }
    auto* self = reinterpret_cast<ModelessDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    ModuleState state;
    if (message == kDestroyLater) {
        self->m_bDestroyPosted = false;
        // Still inside a handler (a nested message loop): the last one to return posts again.
        if (self->m_nHandlerDepth == 0 && self->m_bDestroyPending) ::DestroyWindow(window);
        return TRUE;
    }
    std::optional<LRESULT> result;
    {
        HandlerScope scope(*self);
        result = GuardedOr(std::optional<LRESULT>{}, [&] { return self->ProcessMessage(message, wp, lp); });
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        self->m_hWnd = nullptr;
        self->m_bDestroyPending = false;
        self->PostNcDestroy();  // may delete the object
        return FALSE;
    }
    return AnswerDialogMessage(window, message, result);
}

}  // namespace fw
