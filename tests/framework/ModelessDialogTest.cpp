/*
 * Follows a modeless dialog from window creation to the object's own deletion, using a dialog
 * class that appends each event to a log. The fixture loads the resource DLL and sets it as the
 * module instance; the tests then open a dialog, close it in some way and compare the log and the
 * state of the window. Destruction asked for while a handler runs is put off, so those tests pump
 * messages before they look at the end state. The fixture owns the log, which therefore outlives
 * the dialogs writing to it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FwDialogs.h"
#include "framework/MessageMap.h"
#include "framework/ModelessDialog.h"
#include "framework/Module.h"
#include "framework/ModuleState.h"
#include "framework/UniqueAny.h"
#include "support/PressButton.h"
#include "support/PumpMessages.h"

namespace {

// A dialog that records what happens to it and deletes itself after its window, as the
// library's modeless dialogs do.
class RecordingDialog : public fw::ModelessDialog {
public:
    // The log is kept by reference and must outlive the dialog, because the destructor still
    // writes to it.
    RecordingDialog(std::vector<std::string>& log, UINT id = IDD_FW_MODELESS) : ModelessDialog(id), m_log(log) {}
    ~RecordingDialog() override { m_log.push_back("deleted"); }

    std::optional<LRESULT> ProcessMessage(UINT m, WPARAM w, LPARAM l) override {
        return fw::RunMessageMap<RecordingDialog>(*this, MessageMap(), m, w, l, [this](UINT m, WPARAM w, LPARAM l) {
            return ModelessDialog::ProcessMessage(m, w, l);
        });
    }

private:
    static std::span<const fw::MessageEntry<RecordingDialog>> MessageMap() {
        static constexpr fw::MessageEntry<RecordingDialog> map[] = {
            fw::OnInitDialog(&RecordingDialog::OnInitDialog),
            fw::On(WM_COMMAND, &RecordingDialog::OnCommand),
            fw::On(WM_NCDESTROY, &RecordingDialog::OnNcDestroy),
            fw::BaseMap<RecordingDialog>(),
        };
        return map;
    }
    std::optional<LRESULT> OnInitDialog(HWND, LPARAM) {
        // The loaded text shows which module supplies resources while a handler runs.
        m_log.push_back("init " + fw::LoadString(7001));
        return std::nullopt;
    }
    std::optional<LRESULT> OnCommand(WPARAM wp, LPARAM) {
        // Other commands are left unanswered here, which lets IDOK and IDCANCEL get through to
        // OnOK and OnCancel.
        if (LOWORD(wp) != IDC_FW_CLOSE) return std::nullopt;
        DestroyWindow();
        // The handler still runs on a live dialog.
        m_log.push_back(::IsWindow(WindowHandle()) ? "close asked, window kept" : "close asked, window gone");
        return 0;
    }
    std::optional<LRESULT> OnNcDestroy(WPARAM, LPARAM) {
        m_log.push_back("WM_NCDESTROY");
        return std::nullopt;
    }
    void OnOK() override {
        m_log.push_back("OnOK");
        ModelessDialog::OnOK();
    }
    void OnCancel() override {
        m_log.push_back("OnCancel");
        ModelessDialog::OnCancel();
    }
    void PostNcDestroy() override {
        m_log.push_back("PostNcDestroy");
        // The dialog must have been made with new, and no member may be touched after this line.
        delete this;
    }

    std::vector<std::string>& m_log;
};

// fwtest_res.dll plays the library's module; the test exe, which has no such dialog, the host.
struct ModelessDialogTest : ::testing::Test {
    fw::UniqueModule res{::LoadLibraryW(L"fwtest_res.dll")};
    std::vector<std::string> log;
    void SetUp() override {
        ASSERT_TRUE(res) << ::GetLastError();
        fw::SetModuleInstance(res.get());
    }
    void TearDown() override {
        // Pending destructions are carried out here, while the log and the library are still in
        // place.
        zqtest::PumpMessages();
        fw::SetModuleInstance(nullptr);
    }
    // Returns the window handle and not the object, since a created dialog deletes itself with its
    // window. When Create fails there is no window to set that off, so the object is deleted here
    // and the result is null.
    HWND Open() {
        auto* dialog = new RecordingDialog(log);
        if (!dialog->Create()) {
            delete dialog;
            return nullptr;
        }
        return dialog->WindowHandle();
    }
};

const std::string kLibraryText = "\xBF\xE2\xD6\xD0\xCE\xC4\xD7\xD6";  // "库中文字" in code page 936

TEST_F(ModelessDialogTest, MadeFromTheLibrarysTemplateWithoutParentAndFoundFromItsWindow) {
    const HWND window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(log, (std::vector<std::string>{"init " + kLibraryText}));  // handlers run in the library's state
    EXPECT_EQ(::GetParent(window), nullptr);
    EXPECT_EQ(::GetWindow(window, GW_OWNER), nullptr);
    EXPECT_TRUE(::GetWindowLongW(window, GWL_STYLE) & WS_POPUP);
    fw::ModelessDialog* dialog = fw::ModelessDialog::FromWindow(window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->WindowHandle(), window);
    // Only the dialog's own window leads to the object; a button inside it gives null.
    EXPECT_EQ(fw::ModelessDialog::FromWindow(::GetDlgItem(window, IDOK)), nullptr);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, IDOK));  // WM_INITDIALOG answered TRUE
    // No handler is running, so the window goes within this call. The pointer dangles afterwards,
    // and the checks below use only the handle and the log.
    dialog->DestroyWindow();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(log.back(), "deleted");
}

TEST_F(ModelessDialogTest, OkAndCancelCloseTheWindowAndTheObjectDeletesItselfAfterIt) {
    struct Case {
        const char* how;
        const char* first;
        void (*close)(HWND);
    };
    const Case cases[] = {
        {"OK button", "OnOK", [](HWND w) { zqtest::PressButton(w, IDOK); }},
        {"Cancel button", "OnCancel", [](HWND w) { zqtest::PressButton(w, IDCANCEL); }},
        {"Escape", "OnCancel",
         [](HWND w) {
             // The key goes through the dialog keyboard handling, which turns Escape into an
             // IDCANCEL command. It is addressed to the focused control, as a real keystroke would
             // be.
             MSG msg{::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001};
             ::IsDialogMessageW(w, &msg);
         }},
        {"close box", "OnCancel", [](HWND w) { ::SendMessageW(w, WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one fixture, so entries of the previous dialog must go before the whole
        // log is compared.
        log.clear();
        const HWND window = Open();
        ASSERT_TRUE(window);
        c.close(window);
        zqtest::PumpMessages();
        EXPECT_FALSE(::IsWindow(window));
        // Only the second entry depends on the way of closing; the order of the rest is the same
        // for the four cases.
        EXPECT_EQ(log, (std::vector<std::string>{"init " + kLibraryText, c.first, "WM_NCDESTROY", "PostNcDestroy",
                                                 "deleted"}));
    }
}

TEST_F(ModelessDialogTest, ADestructionAskedForInsideAHandlerWaitsUntilTheHandlerReturned) {
    const HWND window = Open();
    ASSERT_TRUE(window);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_FW_CLOSE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDC_FW_CLOSE)));
    // SendMessageW has returned, so the handler is done, yet the window stays until messages are
    // pumped.
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(log.back(), "close asked, window kept");
    zqtest::PumpMessages();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(log, (std::vector<std::string>{"init " + kLibraryText, "close asked, window kept", "WM_NCDESTROY",
                                             "PostNcDestroy", "deleted"}));
}

TEST_F(ModelessDialogTest, AScopeOfAChildWindowDefersTheDestructionToo) {
    const HWND window = Open();
    ASSERT_TRUE(window);
    fw::ModelessDialog* dialog = fw::ModelessDialog::FromWindow(window);
    {
        // Stands for a handler of a child window that is still running. Leaving the block does not
        // destroy the window at once; that takes the message pump below.
        fw::ModelessDialog::HandlerScope scope(*dialog);
        dialog->DestroyWindow();
        EXPECT_TRUE(::IsWindow(window));
    }
    EXPECT_TRUE(::IsWindow(window));
    zqtest::PumpMessages();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(log.back(), "deleted");
}

TEST_F(ModelessDialogTest, ATemplateTheLibraryLacksMakesNoWindowAndLeavesTheObjectToTheCaller) {
    auto* dialog = new RecordingDialog(log, 7999);
    EXPECT_FALSE(dialog->Create());
    EXPECT_EQ(dialog->WindowHandle(), nullptr);
    // An empty log shows that no handler ran, WM_INITDIALOG included, and that the failed Create
    // did not delete the object.
    EXPECT_TRUE(log.empty());
    delete dialog;
    EXPECT_EQ(log, (std::vector<std::string>{"deleted"}));
}

}  // namespace
