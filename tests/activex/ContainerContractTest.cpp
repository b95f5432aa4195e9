// The fixture control as every container drives it: verbs after OLEIVERB_HIDE, a click into
// an in-place-active control, keys the control does not use, older QuickActivate structures,
// and the outer control's ambient back colour reaching the control it hosts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "AxHost.h"
#include "AxTest.h"
#include "AxTestRes.h"
#include "CAxFixture.h"
#include "CAxOuter.h"
#include "support/HeldKey.h"
#include "support/PumpMessages.h"
#include "support/TestContainer.h"

namespace {

using fw::ComPtr;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zqtest::DrawnColour;
using zqtest::PumpMessages;
using zqtest::TestContainer;

// The tests drive the fixture control, or an outer control that hosts it, through OLE interfaces
// and window messages, then compare results, window focus or visibility, and two logs.
// container.calls records what the control told its container; CAxFixture::Log() records what the
// fixture itself saw. That log and the OwnFocusWork flag are static, so the test class resets them
// before a test, and a test clears a log again just before a step it measures. References to a
// control must be gone by the end of the test body, because TearDown checks the live count.
constexpr wchar_t kFixtureClsid[] = L"{6B0F3C41-2E57-4A0B-9D6E-3A51C2F7E104}";

// IsChild is false for the window itself, so equality is tested separately; deeper descendants
// count as inside. GetFocus is null when another thread's window has the focus, which gives false
// here.
bool HasFocusInside(HWND window) {
    const HWND focus = ::GetFocus();
    return focus && (focus == window || ::IsChild(window, focus));
}

class ContainerContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        CAxFixture::Log().clear();
        // The accessor returns a reference to state that outlives the test, so a value left by one
        // test would otherwise carry over to the next.
        CAxFixture::OwnFocusWork() = false;
    }
    // Runs after the test body has returned, when its hosts and ComPtr locals are already
    // destroyed. A nonzero count therefore means a reference was leaked, not that one is still in
    // use.
    void TearDown() override { EXPECT_EQ(CAxFixture::LiveCount(), 0) << "a fixture outlived its test"; }
};

TEST_F(ContainerContractTest, EveryActivatingVerbShowsTheWindowAgainAfterHide) {
    for (const LONG verb : {OLEIVERB_SHOW, OLEIVERB_INPLACEACTIVATE, OLEIVERB_UIACTIVATE, OLEIVERB_PRIMARY}) {
        SCOPED_TRACE("verb " + std::to_string(verb));
        // A new host for each verb, so that no verb profits from the state its predecessor left.
        AxHost host(kFixtureClsid);
        ASSERT_EQ(host.created, S_OK);
        ComPtr<IOleObject> object;
        ASSERT_EQ(host.control.query(object), S_OK);
        ComPtr<IOleClientSite> site;
        ASSERT_EQ(object->GetClientSite(site.put()), S_OK);
        ComPtr<IOleWindow> window;
        ASSERT_EQ(host.control.query(window), S_OK);
        HWND dialog = nullptr;
        ASSERT_EQ(window->GetWindow(&dialog), S_OK);
        RECT where{};
        ::GetClientRect(host.axWindow, &where);

        // Cleared after creation, so the "hide" and "show" found below come from the two DoVerb
        // calls and not from the host's own activation.
        CAxFixture::Log().clear();
        ASSERT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, site.get(), 0, host.axWindow, &where), S_OK);
        EXPECT_FALSE(::IsWindowVisible(dialog));
        ASSERT_EQ(object->DoVerb(verb, nullptr, site.get(), 0, host.axWindow, &where), S_OK);
        // IsWindowVisible also requires visible ancestors, so this relies on the host's window
        // being shown as well as on the verb.
        EXPECT_TRUE(::IsWindowVisible(dialog));
        // The control's own dialog hears of both (a control hides its own popups by it).
        EXPECT_THAT(CAxFixture::Log(), ::testing::IsSupersetOf({"hide", "show"}));
        // The other verbs are held to visibility alone; UI activation must also bring the focus
        // in.
        if (verb == OLEIVERB_UIACTIVATE) {
            EXPECT_TRUE(HasFocusInside(dialog));
        }
    }
}

TEST_F(ContainerContractTest, AClickIntoTheInPlaceActiveControlMakesItUIActive) {
    // The system sends WM_MOUSEACTIVATE to the window under the mouse before the button
    // message; a child's default procedure passes it up to the control's dialog.
    for (const int item : {IDC_AXFIXTURE_GRID, IDC_AXFIXTURE_BUTTON, IDC_AXFIXTURE_EDIT}) {
        SCOPED_TRACE("item " + std::to_string(item));
        TestContainer container;
        ASSERT_EQ(container.Activate(CLSID_AxFixture), S_OK);
        const HWND dialog = container.ControlWindow();
        ASSERT_TRUE(dialog);
        ::SetFocus(container.window.get());
        // The focus was parked on the container's window, so focus found in the dialog later has
        // to come from the click. The empty list also means the calls checked below need no
        // clearing first.
        EXPECT_THAT(container.calls, IsEmpty()) << "in-place activation alone is not UI activation";

        const HWND target = ::GetDlgItem(dialog, item);
        // Sent rather than posted, so the answer comes back directly and activation is handled
        // before the button messages are queued. The WPARAM is the top-level window; the LPARAM
        // pairs the hit test with the mouse message that caused it.
        const LRESULT answer =
            ::SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(container.window.get()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        // MA_ACTIVATE lets the button message through, whereas MA_ACTIVATEANDEAT would swallow the
        // user's click.
        EXPECT_EQ(answer, MA_ACTIVATE);
        ::PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        // The posted button messages sit in the queue until pumped, so calls and focus are checked
        // after they have had their effect.
        PumpMessages();
        // ElementsAre fixes both order and count: activation is reported before focus, once each,
        // although several messages of the click reach the control.
        EXPECT_THAT(container.calls, ElementsAre("OnUIActivate", "OnFocus(1)"));
        EXPECT_TRUE(HasFocusInside(dialog));

        // A second click into the UI-active control tells the container nothing new.
        ::SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(container.window.get()),
                       MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        // The list was not cleared, so the two entries are still the pair from the first click.
        EXPECT_EQ(container.calls.size(), 2u);
    }
}

TEST_F(ContainerContractTest, TheFocusGivenToTheControlsWindowMakesItUIActive) {
    TestContainer container;
    ASSERT_EQ(container.Activate(CLSID_AxFixture), S_OK);
    const HWND dialog = container.ControlWindow();
    ASSERT_TRUE(dialog);
    ::SetFocus(container.window.get());
    ::SetFocus(dialog);
    // The dialog does not keep the focus it is given but hands it to its edit, and the container
    // hears the same pair of calls as after a click.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, IDC_AXFIXTURE_EDIT));
    EXPECT_THAT(container.calls, ElementsAre("OnUIActivate", "OnFocus(1)"));
}

// The fixture the outer control in `container` hosts; empty when there is none.
ComPtr<IAxFixture> HostedFixture(const TestContainer& container) {
    ComPtr<IAxFixture> outer, inner;
    // Both the outer control and the fixture answer for IAxFixture, so a successful query does not
    // prove the class. The cast below is valid only if the container was activated with
    // CLSID_AxOuter.
    if (SUCCEEDED(container.object.query(outer)))
        static_cast<CAxOuter*>(outer.get())
            ->QueryHostedControl(IDC_AXOUTER_INNER, IID_IAxFixture, reinterpret_cast<void**>(inner.put()));
    return inner;
}

TEST_F(ContainerContractTest, AClickIntoAHostedControlReachesBothControlsDialogs) {
    TestContainer container;
    ASSERT_EQ(container.Activate(CLSID_AxOuter), S_OK);
    ComPtr<IAxFixture> inner = HostedFixture(container);
    ASSERT_TRUE(inner);
    long handle = 0;
    ASSERT_EQ(inner->DialogWindow(&handle), S_OK);
    // The interface passes the window handle as a long. Handles have 32 significant bits, so
    // widening through LONG_PTR restores the same HWND in a 64-bit process.
    const HWND innerDialog = reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
    ::SetFocus(container.window.get());

    const HWND grid = ::GetDlgItem(innerDialog, IDC_AXFIXTURE_GRID);
    ::SendMessageW(grid, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(container.window.get()),
                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    // The click lands in the inner fixture, but the container must hear of one UI activation, with
    // the same two calls as for a control without a nested one.
    EXPECT_THAT(container.calls, ElementsAre("OnUIActivate", "OnFocus(1)"));
    EXPECT_TRUE(HasFocusInside(innerDialog));
}

// A keyboard message as the container's loop hands it to the UI-active object.
MSG KeyMessage(HWND to, UINT message, UINT key) {
    // The low word is a repeat count of 1. KF_ALTDOWN is 0x2000 in the high word, so an Alt chord
    // gets 0x20000001, with bit 29 saying that Alt is down, and a plain key gets 1.
    const LPARAM flags = message == WM_SYSKEYDOWN ? (LPARAM{1} | (LPARAM{KF_ALTDOWN} << 16)) : LPARAM{1};
    return MSG{to, message, key, flags, 0, {}};
}

TEST_F(ContainerContractTest, KeysTheControlDoesNotUseGoToTheContainersSite) {
    TestContainer container;
    ASSERT_EQ(container.Activate(CLSID_AxFixture), S_OK);
    const HWND dialog = container.ControlWindow();
    ASSERT_TRUE(dialog);
    ComPtr<IOleInPlaceActiveObject> active;
    ASSERT_EQ(container.object.query(active), S_OK);
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(container.object->GetClientSite(site.put()), S_OK);
    // A container routes keys to its UI-active object, so the control is brought into that state
    // before TranslateAccelerator is called on it directly.
    ASSERT_EQ(container.object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.get(), 0, container.window.get(), nullptr),
              S_OK);
    const HWND edit = ::GetDlgItem(dialog, IDC_AXFIXTURE_EDIT);
    const HWND button = ::GetDlgItem(dialog, IDC_AXFIXTURE_BUTTON);

    struct Case {
        const char* name;
        UINT message, key;
        // What the container's site returns if asked; S_FALSE means it has no use for the key.
        HRESULT siteAnswer;
        // What the control must return to the message loop: S_OK if the key was used, S_FALSE if
        // not.
        HRESULT expected;
        const char* siteCall;  // null: the site is not asked
    };
    // The numbers are the virtual key and the modifier bits: 13 is Enter, 27 Escape and 83 'S',
    // with 0 for no modifier and 4 for Alt. The cases keep c_str() pointers into these strings, so
    // the strings must outlive the loop.
    const std::string enter = "TranslateAccelerator(13,0)", escape = "TranslateAccelerator(27,0)";
    const std::string altS = "TranslateAccelerator(83,4)";
    for (const Case& c : {
             Case{"Enter nobody uses", WM_KEYDOWN, VK_RETURN, S_FALSE, S_FALSE, enter.c_str()},
             Case{"Enter the container uses", WM_KEYDOWN, VK_RETURN, S_OK, S_OK, enter.c_str()},
             Case{"Escape nobody uses", WM_KEYDOWN, VK_ESCAPE, S_FALSE, S_FALSE, escape.c_str()},
             Case{"Escape the container uses", WM_KEYDOWN, VK_ESCAPE, S_OK, S_OK, escape.c_str()},
             Case{"Alt chord nobody uses", WM_SYSKEYDOWN, 'S', S_FALSE, S_FALSE, altS.c_str()},
             Case{"Alt chord the container uses", WM_SYSKEYDOWN, 'S', S_OK, S_OK, altS.c_str()},
             Case{"a letter for the edit", WM_KEYDOWN, 'A', S_OK, S_OK, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        ::SetFocus(edit);
        // UI activation and the previous case left entries behind. The focus is set again too,
        // because a handled key may have moved it.
        container.calls.clear();
        container.acceleratorAnswer = c.siteAnswer;
        MSG msg = KeyMessage(edit, c.message, c.key);
        EXPECT_EQ(active->TranslateAccelerator(&msg), c.expected);
        // For the letter, S_OK alone could not tell the control's answer from the site's, since
        // both are S_OK. The empty call list shows that the site was not asked.
        if (c.siteCall) {
            EXPECT_THAT(container.calls, ElementsAre(c.siteCall));
        } else {
            EXPECT_THAT(container.calls, IsEmpty());
        }
    }

    {
        SCOPED_TRACE("Ctrl chord: the container's accelerator comes first");
        // WM_KEYDOWN has no bit for Ctrl, so the key must read as held while the call runs. The
        // block limits how long it is held, keeping the later keys plain.
        zqtest::HeldKey ctrl(VK_CONTROL);
        ::SetFocus(edit);
        container.calls.clear();
        container.acceleratorAnswer = S_OK;
        MSG msg = KeyMessage(edit, WM_KEYDOWN, 'S');
        EXPECT_EQ(active->TranslateAccelerator(&msg), S_OK);
        EXPECT_THAT(container.calls, ElementsAre("TranslateAccelerator(83,2)"));
    }
    {
        // WM_NEXTDLGCTL with a TRUE LPARAM takes a window handle and, unlike a bare SetFocus, also
        // updates the default button, which is what Enter presses.
        SCOPED_TRACE("Enter on the button the dialog manager gave the focus to presses it");
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
        ASSERT_EQ(::GetFocus(), button);
        container.calls.clear();
        CAxFixture::Log().clear();
        MSG msg = KeyMessage(button, WM_KEYDOWN, VK_RETURN);
        EXPECT_EQ(active->TranslateAccelerator(&msg), S_OK);
        // The site would still answer S_OK from the block above, so the result proves little
        // without this check that it was not asked.
        EXPECT_THAT(container.calls, IsEmpty());
        EXPECT_THAT(CAxFixture::Log(), ::testing::Contains("clicked " + std::to_string(IDC_AXFIXTURE_BUTTON)));
    }
    {
        SCOPED_TRACE("Enter a multi-line edit asks for stays in the control");
        // ES_WANTRETURN makes the edit claim Enter when the dialog manager asks which keys it
        // wants. The window belongs to this block, so it is gone before the Tab block checks the
        // next tab stop.
        fw::UniqueWindow lines(::CreateWindowExW(0, L"EDIT", L"",
                                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 0,
                                                 0, 80, 40, dialog, nullptr, ::GetModuleHandleW(nullptr), nullptr));
        ::SetFocus(lines.get());
        container.calls.clear();
        MSG msg = KeyMessage(lines.get(), WM_KEYDOWN, VK_RETURN);
        EXPECT_EQ(active->TranslateAccelerator(&msg), S_OK);
        EXPECT_THAT(container.calls, IsEmpty());
    }
    {
        SCOPED_TRACE("Tab goes through the control's dialog manager");
        ::SetFocus(edit);
        container.calls.clear();
        MSG msg = KeyMessage(edit, WM_KEYDOWN, VK_TAB);
        EXPECT_EQ(active->TranslateAccelerator(&msg), S_OK);
        // The focus has already moved when the call returns; no message needs pumping.
        EXPECT_EQ(::GetFocus(), button);
        EXPECT_THAT(container.calls, IsEmpty());
    }
}

// An older container's structures end before today's last fields; the bytes past their
// sizes are garbage the control must not read or write.
TEST_F(ContainerContractTest, QuickActivateReadsAnOlderContainersStructuresAsFarAsTheyGo) {
    struct Case {
        const char* name;
        // How many leading bytes are declared in cbSize; for the container it is also how many
        // hold real values.
        ULONG containerSize, controlSize;
        HRESULT expected;
        // True when colorBack lies within the declared size; otherwise the colour has to come from
        // the site's ambient property.
        bool colourFromStructure;
    };
    // An offsetof used as a size ends the structure just before that field. Cut at
    // pOleControlSite, it still contains colorBack; cut at colorBack, it falls back to the ambient
    // colour; cut at pClientSite, it has no site and is refused.
    for (const Case& c : {
             Case{"today's", sizeof(QACONTAINER), sizeof(QACONTROL), S_OK, true},
             Case{"without the control site and service provider", offsetof(QACONTAINER, pOleControlSite),
                  offsetof(QACONTROL, dwPointerActivationPolicy), S_OK, true},
             Case{"ending before the back colour", offsetof(QACONTAINER, colorBack), sizeof(QACONTROL), S_OK, false},
             Case{"no client site", offsetof(QACONTAINER, pClientSite), sizeof(QACONTROL), E_INVALIDARG, false},
             Case{"no control fields", sizeof(QACONTAINER), sizeof(ULONG), E_INVALIDARG, false},
         }) {
        SCOPED_TRACE(c.name);
        TestContainer site;
        // Differs from the structure's colour below, so the drawn colour tells which source was
        // used.
        site.backColor = RGB(0x10, 0x20, 0x30);
        ComPtr<IQuickActivate> quick;
        ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IQuickActivate,
                                     reinterpret_cast<void**>(quick.put())),
                  S_OK);
        QACONTAINER container;
        // Bytes that are not overwritten stay 0xCC, so a field read past the declared size yields
        // a garbage pointer or colour instead of a harmless zero.
        std::memset(&container, 0xCC, sizeof container);
        QACONTAINER fields{sizeof fields};
        fields.pClientSite = &site;
        fields.colorBack = RGB(0x33, 0x66, 0x99);
        std::memcpy(&container, &fields, c.containerSize);
        // Set after the copy, which brought over the size of the full structure.
        container.cbSize = c.containerSize;
        QACONTROL control;
        std::memset(&control, 0xCC, sizeof control);
        control.cbSize = c.controlSize;
        QACONTROL garbage;
        std::memset(&garbage, 0xCC, sizeof garbage);

        EXPECT_EQ(quick->QuickActivate(&container, &control), c.expected);
        if (SUCCEEDED(c.expected)) {
            // dwMiscStatus lies before the point where the shorter control structure ends, so it
            // must be filled in every successful case.
            EXPECT_TRUE(control.dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST);
            EXPECT_EQ(DrawnColour(quick.get()), c.colourFromStructure ? RGB(0x33, 0x66, 0x99) : site.backColor);
            ComPtr<IOleObject> object;
            ASSERT_EQ(quick.query(object), S_OK);
            ComPtr<IOleClientSite> held;
            ASSERT_EQ(object->GetClientSite(held.put()), S_OK);
            EXPECT_EQ(held.get(), static_cast<IOleClientSite*>(&site));
        }
        // First byte that must be untouched. cbSize is excluded because the test wrote it: with a
        // size of sizeof(ULONG), the comparison starts at byte 4. With the full structure nothing
        // is left to compare, so the two shorter sizes do the checking.
        const size_t written = std::max<size_t>(c.controlSize, sizeof(ULONG));
        EXPECT_EQ(std::memcmp(reinterpret_cast<const BYTE*>(&control) + written,
                              reinterpret_cast<const BYTE*>(&garbage) + written, sizeof control - written),
                  0)
            << "written past the control structure's size";
        ComPtr<IOleObject> object;
        ASSERT_EQ(quick.query(object), S_OK);
        // The site is a local of this loop pass, so the control is detached from it before both go
        // away, in the refused cases too.
        ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
    }
}

TEST_F(ContainerContractTest, AHostedControlTakesTheOuterControlsBackColourAndItsChanges) {
    TestContainer container;
    container.backColor = RGB(0x12, 0x34, 0x56);
    ASSERT_EQ(container.Activate(CLSID_AxOuter), S_OK);
    ComPtr<IAxFixture> inner = HostedFixture(container);
    ASSERT_TRUE(inner);
    EXPECT_EQ(DrawnColour(container.object.get()), RGB(0x12, 0x34, 0x56));
    // The fixture's container is the outer control, so a match here means the outer control passed
    // on the ambient colour it received.
    EXPECT_EQ(DrawnColour(inner.get()), RGB(0x12, 0x34, 0x56));

    container.backColor = RGB(0x65, 0x43, 0x21);
    ComPtr<IOleControl> control;
    ASSERT_EQ(container.object.query(control), S_OK);
    // Changing backColor notifies nobody by itself. The container tells just the outer control,
    // which has to pass the change on to the fixture for the next check to hold.
    ASSERT_EQ(control->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR), S_OK);
    EXPECT_EQ(DrawnColour(inner.get()), RGB(0x65, 0x43, 0x21));
}

}  // namespace
