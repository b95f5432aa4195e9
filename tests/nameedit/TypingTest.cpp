// Typed names: validated on every change, the error text under the control, end of edit.
#include "NameEditSupport.h"

namespace nameedit {
namespace {

// The host's last error text is read back as narrow ANSI text, so the expected prefix is converted
// once here and each test appends the refused name.
const std::string kInvalidName = fw::ToNarrow(L"名称无效：");

TEST_F(NameEditTest, TypingAValidNameFiresOneEventPerChangeAndHoldsTheObject) {
    FocusGrid();
    Type("R1");
    // "R" alone names nothing in the scene, so the first character is refused and only the
    // complete "R1" is accepted.
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeValid"}));
    EXPECT_EQ(String(), L"R1");
    EXPECT_EQ(HeldId(), "robot_1");
    EXPECT_FALSE(ErrorShown());
    // Every key message the grid processed went out as ProcessKeys(message, char, repeat, flags).
    ASSERT_EQ(Keys().size(), 2u);
    EXPECT_EQ(Keys()[1], (std::vector<UINT>{WM_CHAR, '1', 1, 0}));
}

TEST_F(NameEditTest, ARefusedNameShowsTheValidatorsTextUnderTheControl) {
    FocusGrid();
    Type("Nope");
    // One refusal per character: "N", "No", "Nop" and "Nope" are each validated as a whole name.
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeInvalid", "TypeInvalid", "TypeInvalid"}));
    ASSERT_TRUE(ErrorWindow());
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LastErrorText(), kInvalidName + "Nope");
    fw::ComPtr<IMORBComparable> object;
    // A non-null start value shows that the failing call itself writes null to the out pointer
    // instead of leaving it untouched.
    IMORBComparable* sentinel = reinterpret_cast<IMORBComparable*>(1);
    IMORBComparable* out = sentinel;
    EXPECT_EQ(edit->GetComparableObj(&out), E_POINTER);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(HeldId(), "");
}

TEST_F(NameEditTest, TheErrorTextWindowLiesUnderTheControlInItsDialog) {
    Remove();
    EditInDialog form(DS_MODALFRAME | WS_POPUP | WS_CAPTION);
    Place(form.Host());
    FocusGrid();
    Type("Nope");
    const HWND error = ErrorWindow();
    ASSERT_TRUE(error);
    EXPECT_EQ(::GetParent(error), form.dialog.get());
    EXPECT_TRUE(::IsWindowVisible(error));
    RECT control{}, text{};
    ::GetWindowRect(dialog, &control);
    ::GetWindowRect(error, &text);
    // Both rectangles are in screen coordinates, so the edges compare directly although the two
    // windows have different sizes and places in the dialog.
    EXPECT_EQ(text.left, control.left);
    EXPECT_EQ(text.top, control.bottom);
    // The form is a local and is destroyed before TearDown runs, so the control is taken out of it
    // first.
    Remove();
}

TEST_F(NameEditTest, LeavingTheCellClearsARefusedNameAndKeepsAnAcceptedOne) {
    struct Case {
        const char* typed;
        const wchar_t* left;
        const char* lastChange;
    };
    for (const Case& c : {Case{"Nope", L"", "TypeInvalid"}, Case{"R1", L"R1", "TypeValid"}}) {
        SCOPED_TRACE(c.typed);
        FocusGrid();
        Type(c.typed);
        // Dropping the typing events leaves only what the end of the edit fires: clearing "Nope"
        // adds no TypeInvalid to the KillFocus.
        recorder->Clear();
        Leave();
        EXPECT_EQ(Events(), (Seq{"KillFocus"}));
        EXPECT_EQ(String(), c.left);
        EXPECT_FALSE(ErrorShown());
        Leave();
    }
}

TEST_F(NameEditTest, SetStringFiresNothingAndResolvesTheName) {
    ASSERT_EQ(edit->setString(fw::Bstr(L"WeldGun_B").get()), S_OK);
    EXPECT_EQ(String(), L"WeldGun_B");
    EXPECT_EQ(HeldId(), "gun_2");
    // A refused name also drops the object held for the previous one, here gun_2.
    ASSERT_EQ(edit->setString(fw::Bstr(L"Nope").get()), S_OK);
    EXPECT_EQ(HeldId(), "");
    EXPECT_FALSE(ErrorShown());  // the text is refreshed, the window not shown
    EXPECT_EQ(LastErrorText(), kInvalidName + "Nope");
    EXPECT_TRUE(Events().empty());
}

TEST_F(NameEditTest, EscapeRevalidatesAndGivesTheFocusToTheControl) {
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    FocusGrid();
    Type("x");
    recorder->Clear();
    KeyDown(VK_ESCAPE);
    // The edit is cancelled: the stored name is validated once more.
    EXPECT_EQ(String(), L"R1");
    ASSERT_FALSE(Events().empty());
    // Only the first event is pinned: it must already be the verdict on the restored "R1", not on
    // the typed "x".
    EXPECT_EQ(Events().front(), "TypeValid");
    EXPECT_TRUE(::GetFocus() == grid || ::IsChild(grid, ::GetFocus()));
}

}  // namespace
}  // namespace nameedit
