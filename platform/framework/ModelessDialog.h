// A plain modeless dialog made from a dialog template of the library's resources. The
// object is found from its window through DWLP_USER; every message runs in the library's
// module state through the class's message map. IDOK and IDCANCEL arrive as OnOK and
// OnCancel; after WM_NCDESTROY, PostNcDestroy runs, in which the object may delete itself.
//
//     class CThing : public fw::ModelessDialog {
//     public:
//         CThing() : ModelessDialog(IDD_THING) {}
//         std::optional<LRESULT> ProcessMessage(UINT m, WPARAM w, LPARAM l) override {
//             return fw::RunMessageMap<CThing>(*this, MessageMap(), m, w, l,
//                 [this](UINT m, WPARAM w, LPARAM l) { return ModelessDialog::ProcessMessage(m, w, l); });
//         }
//     protected:
//         void PostNcDestroy() override { delete this; }
//     private:
//         static std::span<const fw::MessageEntry<CThing>> MessageMap();  // with a fw::BaseMap row
//     };
#pragma once
#include <windows.h>
#include <optional>

namespace fw {

class ModelessDialog {
public:
    explicit ModelessDialog(UINT templateId) noexcept : m_templateId(templateId) {}
    virtual ~ModelessDialog();
    ModelessDialog(const ModelessDialog&) = delete;
    ModelessDialog& operator=(const ModelessDialog&) = delete;

    // Makes the window (WM_INITDIALOG runs meanwhile) from the current resource module's
    // template, owned by `owner` (may be null). False: no window was made and the object is
    // still the caller's. True: the window's end, however soon, runs through PostNcDestroy.
    bool Create(HWND owner = nullptr);
    HWND WindowHandle() const noexcept { return m_hWnd; }
    // Closes the window. Asked for from inside one of the dialog's own handlers (a
    // HandlerScope is open), the window goes once the handlers have returned, from a
    // posted message, so that no handler runs on a destroyed dialog.
    void DestroyWindow() noexcept;

    // The dialog of a window made by Create; null for any other window.
    static ModelessDialog* FromWindow(HWND window) noexcept;

    // Open while the dialog's code runs on behalf of a message: the dialog procedure opens
    // one for every message; a child window that calls into the dialog opens its own.
    class HandlerScope {
    public:
        explicit HandlerScope(ModelessDialog& dialog) noexcept;
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        ModelessDialog& m_dialog;
    };

    // The class's message map; the base handles IDOK and IDCANCEL commands and the
    // deferred destruction. Answer nothing to let the default dialog procedure see it.
    virtual std::optional<LRESULT> ProcessMessage(UINT message, WPARAM wp, LPARAM lp);

protected:
    // IDOK and IDCANCEL (button, Enter, Escape, the close box): both close the window.
    virtual void OnOK();
    virtual void OnCancel();
    // The window is gone (after WM_NCDESTROY): the object may delete itself here.
    virtual void PostNcDestroy() {}

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
    void PostDestroy() noexcept;

    UINT m_templateId;
    HWND m_hWnd = nullptr;
    int m_nHandlerDepth = 0;
    bool m_bDestroyPending = false;
    bool m_bDestroyPosted = false;
};

}  // namespace fw
