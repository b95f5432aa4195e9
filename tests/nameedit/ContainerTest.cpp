// The control in its container: hidden and shown, deactivated and closed, its container
// moved by the form, clicked from outside; the error text window under it goes along. In
// the tests' own container: what a click tells its sites, and Enter for its default button.
#include <gmock/gmock.h>

#include "NameEditSupport.h"
#include "support/PumpMessages.h"
#include "support/TestContainer.h"

namespace nameedit {
namespace {

constexpr char kTextWindowClass[] = "HostTextWindow";

class ContainerTest : public NameEditTest {
protected:
    fw::ComPtr<IOleObject> Ole() { return host->control.try_query<IOleObject>(); }
    // Text windows left in the container's window, whether the control's dialog lives or not.
    int TextWindowsInContainer() const {
        int count = 0;
        for (HWND w = nullptr; (w = ::FindWindowExA(host->axWindow, w, kTextWindowClass, nullptr));) ++count;
        return count;
    }
    void RefuseAName() {
        FocusGrid();
        Type("Nope");
        ASSERT_TRUE(ErrorShown());
    }
    // A click of the left button on the grid at `at` (client coordinates).
    void Click(POINT at) {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, where);
        ::SendMessageA(grid, WM_LBUTTONUP, 0, where);
    }
};

TEST_F(ContainerTest, TheErrorTextIsHiddenAndShownWithTheControl) {
    RefuseAName();
    ASSERT_EQ(::GetParent(ErrorWindow()), host->axWindow);  // the text lives in the container's window
    ASSERT_EQ(Ole()->DoVerb(OLEIVERB_HIDE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    EXPECT_TRUE(ErrorWindow());
    EXPECT_FALSE(ErrorShown());

    ::ShowWindow(dialog, SW_SHOWNA);  // the control shown again: the refused name's text with it
    EXPECT_TRUE(ErrorShown());

    // A name accepted meanwhile, while hidden, leaves nothing to show.
    ASSERT_EQ(Ole()->DoVerb(OLEIVERB_HIDE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    ::ShowWindow(dialog, SW_SHOWNA);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(ContainerTest, DeactivationLeavesNoTextWindowInTheContainer) {
    struct Case {
        const char* name;
        bool refused;  // the text shown when the control goes, or hidden
        bool close;    // IOleObject::Close, else IOleInPlaceObject::InPlaceDeactivate
    };
    for (const Case& c : {Case{"refused name, deactivated", true, false},
                          Case{"hidden text, deactivated", false, false}, Case{"refused name, closed", true, true}}) {
        SCOPED_TRACE(c.name);
        Remove();
        Place(std::make_unique<AxHost>(kNameEditClsid));
        if (c.refused) {
            RefuseAName();
        }
        ASSERT_EQ(TextWindowsInContainer(), 1);
        if (c.close) {
            ASSERT_EQ(Ole()->Close(OLECLOSE_NOSAVE), S_OK);
        } else {
            ASSERT_EQ(host->control.try_query<IOleInPlaceObject>()->InPlaceDeactivate(), S_OK);
        }
        EXPECT_FALSE(::IsWindow(dialog));
        EXPECT_EQ(TextWindowsInContainer(), 0);

        // Active again: a text window of its own, working as before.
        ASSERT_EQ(Ole()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
        dialog = WindowOf(host->control.get());
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        EXPECT_EQ(TextWindowsInContainer(), 1);
        EXPECT_FALSE(ErrorShown());
        RefuseAName();
        Remove();
    }
}

TEST_F(ContainerTest, TheErrorTextFollowsAContainerTheFormMoved) {
    Remove();
    EditInDialog form(DS_MODALFRAME | WS_POPUP | WS_CAPTION);
    Place(form.Host());
    // The form moves the container window; the control inside it gets neither WM_MOVE nor WM_SIZE.
    ASSERT_TRUE(::SetWindowPos(host->axWindow, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    RefuseAName();
    RECT control{}, text{};
    ::GetWindowRect(dialog, &control);
    ::GetWindowRect(ErrorWindow(), &text);
    EXPECT_EQ(text.left, control.left);
    EXPECT_EQ(text.top, control.bottom);
    Remove();
}

TEST_F(ContainerTest, AClickFromOutsideFiresOneSetFocus) {
    Leave();
    ASSERT_FALSE(::IsChild(dialog, ::GetFocus()));
    RECT client{};
    ::GetClientRect(grid, &client);
    Click(POINT{client.right / 2, client.bottom / 2});
    EXPECT_EQ(Events(), (Seq{"setFocus"}));
    EXPECT_TRUE(::IsChild(grid, ::GetFocus()));  // the cell's editor has it

    // A click in the cell's margin, outside its editor, while the control has the focus.
    Click(POINT{1, 1});
    EXPECT_EQ(Events(), (Seq{"setFocus"}));
}

}  // namespace
}  // namespace nameedit

namespace nameedit {
namespace {

// The name edit in the tests' own container, which records what the control tells its sites.
class InTestContainer : public NameEditTest {
protected:
    void SetUp() override {
        NameEditTest::SetUp();
        Remove();
        ASSERT_EQ(container.Activate(CLSID_ZQNameEdit), S_OK);
        Bind(container.object.get());
    }

    zqtest::TestContainer container;
};

TEST_F(InTestContainer, AClickFromOutsideTellsTheContainerAndFiresOneSetFocus) {
    ::SetFocus(container.window.get());
    ASSERT_FALSE(::IsChild(dialog, ::GetFocus()));
    container.calls.clear();
    recorder->Clear();

    // The system asks the window under the mouse before it posts the button messages.
    RECT client{};
    ::GetClientRect(grid, &client);
    const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
    EXPECT_EQ(::SendMessageW(grid, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(container.window.get()),
                             MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_ACTIVATE);
    ::PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(grid, WM_LBUTTONUP, 0, at);
    zqtest::PumpMessages();
    EXPECT_EQ(container.calls, (Seq{"OnUIActivate", "OnFocus(1)"}));
    EXPECT_EQ(Events(), Seq{"setFocus"});
    EXPECT_TRUE(::IsChild(grid, ::GetFocus()));  // the cell's editor has it
}

// A container's step of its message loop for a key: the UI-active object sees it first.
HRESULT LoopStep(IOleInPlaceActiveObject* active, UINT key) {
    MSG msg{::GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    const HRESULT translated = active->TranslateAccelerator(&msg);
    if (translated != S_OK) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return translated;
}

// What the focused window answers the dialog manager for Enter.
LRESULT DialogCodeForEnter() {
    MSG msg{::GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    return ::SendMessageW(msg.hwnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&msg));
}

// The name edit UI-active in a plain window with a default push button, the focus in its cell.
class WithDefaultButton : public InTestContainer {
protected:
    void SetUp() override {
        InTestContainer::SetUp();
        ok.reset(::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 150,
                                   80, 24, container.window.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                                   ::GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(ok);
        container.defaultButton = ok.get();
        ASSERT_EQ(
            container.object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &container, 0, container.window.get(), nullptr),
            S_OK);
        ASSERT_TRUE(::IsChild(grid, ::GetFocus())) << "the cell's editor has the focus";
        ASSERT_EQ(container.object.query(active), S_OK);
        container.calls.clear();
    }

    fw::UniqueWindow ok;
    fw::ComPtr<IOleInPlaceActiveObject> active;
};

TEST_F(WithDefaultButton, EnterAfterTheEditEndedPressesTheContainersDefaultButton) {
    Type("R1");
    ASSERT_EQ(LoopStep(active.get(), VK_RETURN), S_OK);  // ends the edit in the cell
    EXPECT_EQ(String(), L"R1");
    EXPECT_THAT(container.calls, ::testing::IsEmpty());

    EXPECT_EQ(LoopStep(active.get(), VK_RETURN), S_OK);
    EXPECT_EQ(container.calls, (Seq{"TranslateAccelerator(13,0)", "Command(1)"}));
}

TEST_F(WithDefaultButton, EnterWithNoEditPendingPressesTheContainersDefaultButton) {
    EXPECT_FALSE(DialogCodeForEnter() & DLGC_WANTMESSAGE) << "the cell does not claim Enter with nothing typed";
    EXPECT_EQ(LoopStep(active.get(), VK_RETURN), S_OK);
    EXPECT_EQ(container.calls, (Seq{"TranslateAccelerator(13,0)", "Command(1)"}));
}

}  // namespace
}  // namespace nameedit
