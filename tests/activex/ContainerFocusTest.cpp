// The fixture control inside a modal-frame dialog and inside a modeless top-level dialog:
// Tab out of the control with the real dialog manager, and the control's place in the dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "AxHost.h"
#include "AxTestRes.h"
#include "DialogTemplate.h"
#include "support/HeldKey.h"
#include "HostWindows.h"
#include "common/WindowUtils.h"

namespace {

// A real dialog is built with the fixture hosted between two edits, and the window helpers are
// then called directly on items inside the control, without a modal loop. FixtureInDialog does the
// setup in its constructor and reports failure by leaving control null, so a test asserts on that
// before anything else. The tests vary DS_MODALFRAME because the helpers' answers depend on it.
constexpr wchar_t kFixtureClsid[] = L"{6B0F3C41-2E57-4A0B-9D6E-3A51C2F7E104}";
constexpr WORD kEdit = 0x0081;
constexpr int kBefore = 1, kAfter = 3;

// Null if the control has no IOleWindow or gives no window, which the fixture's users see as a
// failed setup.
HWND DialogOf(IUnknown* control) {
    fw::ComPtr<IOleWindow> window;
    HWND hwnd = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(window.put()))))
        window->GetWindow(&hwnd);
    return hwnd;
}

// An edit, the hosted fixture, an edit: in that tab order.
struct FixtureInDialog {
    // Declared before host because members are destroyed in reverse order: the control is torn
    // down while its parent window still exists.
    fw::UniqueWindow dialog;
    std::unique_ptr<AxHost> host;
    HWND control = nullptr;  // the fixture's child dialog
    explicit FixtureInDialog(DWORD style) {
        // WS_VISIBLE is needed because the dialog manager skips items that are not visible when it
        // looks for the next tab stop.
        DialogTemplate t(style | WS_VISIBLE, 240, 120);
        t.Item(kEdit, kBefore, WS_TABSTOP | WS_BORDER, 10, 10, 60, 12);
        t.Item(kEdit, kAfter, WS_TABSTOP | WS_BORDER, 10, 90, 60, 12);
        dialog.reset(t.CreateModeless(nullptr));
        host = std::make_unique<AxHost>(kFixtureClsid, dialog.get(), 0, RECT{10, 30, 210, 80});
        // Tab order follows the Z-order of siblings, and both edits already exist, so the new host
        // window is moved directly behind the first one to sit between them.
        if (FAILED(host->created)) return;
        ::SetWindowPos(host->axWindow, ::GetDlgItem(dialog.get(), kBefore), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        control = DialogOf(host->control.get());
    }
    // Looks in the fixture's own dialog; the two outer edits must be fetched from dialog instead.
    HWND Item(int id) const { return ::GetDlgItem(control, id); }
};

TEST(FixtureInDialog, TabLeavesTheControlForTheDialogsNextItem) {
    struct Case {
        const char* name;
        DWORD style;
        bool modalFrame;
    };
    for (const Case& c : {Case{"modal frame", DS_MODALFRAME | WS_POPUP | WS_CAPTION, true},
                          Case{"modeless top-level", WS_POPUP, false}}) {
        SCOPED_TRACE(c.name);
        FixtureInDialog f(c.style);
        ASSERT_TRUE(f.control);
        // Starts as the opposite of the expected value, so a helper that leaves it unwritten fails
        // the check.
        bool inModalFrame = !c.modalFrame;

        // The grid is the control's last tab item.
        ::SetFocus(f.Item(IDC_AXFIXTURE_GRID));
        ASSERT_EQ(::GetFocus(), f.Item(IDC_AXFIXTURE_GRID));
        EXPECT_TRUE(TabOutOfControl(::GetFocus(), &inModalFrame));
        EXPECT_EQ(inModalFrame, c.modalFrame);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(f.dialog.get(), kAfter));

        ::SetFocus(f.Item(IDC_AXFIXTURE_EDIT));
        // TabOutOfControl takes no direction, so Shift has to read as held. It is released at the
        // end of the loop pass, before the next style tests plain Tab.
        zqtest::HeldKey shift(VK_SHIFT);
        EXPECT_TRUE(TabOutOfControl(::GetFocus(), &inModalFrame));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(f.dialog.get(), kBefore));
    }
}

TEST(FixtureInDialog, ContainerAndDialogParentOfAControlInside) {
    FixtureInDialog modal(DS_MODALFRAME | WS_POPUP);
    ASSERT_TRUE(modal.control);
    const HWND edit = modal.Item(IDC_AXFIXTURE_EDIT);
    EXPECT_EQ(FindHostContainerWindow(edit), modal.dialog.get());
    EXPECT_EQ(FindModalFrameAncestor(edit), modal.dialog.get());
    EXPECT_EQ(FindDialogParent(edit), modal.dialog.get());

    FixtureInDialog modeless(WS_POPUP);
    ASSERT_TRUE(modeless.control);
    const HWND inner = modeless.Item(IDC_AXFIXTURE_EDIT);
    EXPECT_EQ(FindHostContainerWindow(inner), modeless.dialog.get());
    // Without DS_MODALFRAME on the outer dialog this search finds nothing, while the host
    // container is still found.
    EXPECT_EQ(FindModalFrameAncestor(inner), nullptr);
    EXPECT_EQ(FindDialogParent(inner), modeless.control);  // none found: the direct parent
}

TEST(FixtureInDialog, ErrorTextWindowUnderAControlTwoLevelsDown) {
    FixtureInDialog f(DS_MODALFRAME | WS_POPUP);
    ASSERT_TRUE(f.control);
    const HWND edit = f.Item(IDC_AXFIXTURE_EDIT);
    RECT inDialog{};
    ::GetWindowRect(edit, &inDialog);
    ::MapWindowPoints(nullptr, f.dialog.get(), reinterpret_cast<POINT*>(&inDialog), 2);

    RECT r{};
    // The result is in the outer dialog's client coordinates, although the edit's direct parent is
    // the fixture's dialog.
    GetControlRectInDialog(&r, edit);
    EXPECT_TRUE(::EqualRect(&r, &inDialog));

    std::unique_ptr<CLSQTextWindow> text = CreateErrorTextWindow(edit);
    ASSERT_TRUE(text);
    // Parented to the outer dialog, the text can extend beyond the control's area; a child of the
    // fixture's dialog would be clipped there.
    EXPECT_EQ(::GetParent(text->GetSafeHwnd()), f.dialog.get());
    EXPECT_FALSE(::IsWindowVisible(text->GetSafeHwnd()));
    RECT placed{};
    ::GetWindowRect(text->GetSafeHwnd(), &placed);
    ::MapWindowPoints(nullptr, f.dialog.get(), reinterpret_cast<POINT*>(&placed), 2);
    const LONG height = inDialog.bottom - inDialog.top;
    // Directly below the edit, equally high and 100 pixels wider. An edit at (20, 40, 120, 60) has
    // height 20 and gives (20, 60, 220, 80).
    const RECT expected{inDialog.left, inDialog.bottom, inDialog.right + 100, inDialog.bottom + height};
    EXPECT_TRUE(::EqualRect(&placed, &expected));
}

}  // namespace
