// The control in its container: hidden and shown, deactivated and closed, its container
// moved by the form, clicked from outside; the error text window under it goes along.
#include "NameEditSupport.h"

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
    for (const Case& c : {Case{"refused name, deactivated", true, false}, Case{"hidden text, deactivated", false, false},
                          Case{"refused name, closed", true, true}}) {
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
