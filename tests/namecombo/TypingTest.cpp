// Typed names and their validation, the error text window under the control (and under
// a hosting control's window), the disabled control, a control without a validator.
#include "NameComboSupport.h"

namespace namecombo {
namespace {

using TypingTest = NameComboTest;

TEST_F(TypingTest, ATypedNameIsValidatedOnEveryChangeAndARefusedOneClearedAtTheEnd) {
    FocusGrid();
    // None of the eight beginnings, from "W" to "WeldGun_", names an object, so each character
    // gives one TypeInvalid.
    Type("WeldGun_");
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(LastErrorText().empty());
    Type("A");
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(HeldId(), "gun_1");
    const auto log = recorder->Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "ProcessKeys(258, 65, 1, 0)"), log.end());  // WM_CHAR 'A'
    // "WeldGun_Ax" names nothing: the object is released at once, while the text stays until the
    // focus leaves.
    Type("x");
    EXPECT_EQ(HeldId(), "");
    Leave();
    EXPECT_EQ(String(), L"");
    EXPECT_FALSE(ErrorShown());
    Seq expected{"setFocus"};
    // Eight refused beginnings, then "A" accepted and "x" refused. Emptying the cell on leaving
    // adds no change event, only KillFocus follows.
    expected.insert(expected.end(), 8, "TypeInvalid");
    expected.insert(expected.end(), {"TypeValid", "TypeInvalid", "KillFocus"});
    EXPECT_EQ(Events(), expected);
}

TEST_F(TypingTest, SetStringAndIsValidNameFireNothingAndShowNothing) {
    ASSERT_EQ(combo->setString(fw::Bstr(L"NoSuchThing").get()), S_OK);
    // Text set by the program stays even when it names nothing; only a typed name is cleared on
    // leaving.
    EXPECT_EQ(String(), L"NoSuchThing");
    EXPECT_EQ(HeldId(), "");
    // Starting from -1 proves that the call wrote the 0.
    long status = -1;
    ASSERT_EQ(combo->IsValidName(&status), S_OK);
    EXPECT_EQ(status, 0);
    // The reason for the refusal is available although the error window stays hidden.
    EXPECT_FALSE(LastErrorText().empty());
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(combo->IsValidName(nullptr), E_POINTER);
    EXPECT_EQ(Events(), Seq{});
}

TEST_F(TypingTest, WithoutAValidatorNothingIsValidAndNothingBreaks) {
    {
        nameedit::ClassUnavailable gone(CLSID_ZQMirvexValidator);
        ASSERT_EQ(gone.result, S_OK);
        // The validator is missing only during this call, but the control stays without one after
        // the block: "R1", a valid name elsewhere, is refused below.
        EXPECT_TRUE(FAILED(combo->setType(1)));
    }
    FocusGrid();
    Type("R1");
    EXPECT_EQ(HeldId(), "");
    ASSERT_EQ(combo->setString(fw::Bstr(L"R1").get()), S_OK);
    EXPECT_EQ(HeldId(), "");
    long status = -1;
    // Having no validator is answered as an invalid name, not as a failed call.
    EXPECT_EQ(combo->IsValidName(&status), S_OK);
    EXPECT_EQ(status, 0);
    // One event for "R" and one for "1"; setString adds none.
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeInvalid"}));
}

TEST_F(TypingTest, ADisabledControlIsGreyAndTakesNoTextReadOnlyOrDisabled) {
    struct Case {
        bool readOnlyStyle;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readOnlyStyle ? "read-only" : "disabled");
        // The first pass takes the control as it was created. This message switches it to the
        // other style for the second pass.
        if (!c.readOnlyStyle) ::SendMessageA(dialog, WM_USER + 3, 0, 0);
        // The focus is taken before disabling, because Type and KeyDown send to whichever window
        // has it.
        FocusGrid();
        ASSERT_EQ(combo->EnableWindow(0), S_OK);
        long enabled = -1;
        EXPECT_EQ(combo->IsWindowEnabled(&enabled), S_OK);
        EXPECT_EQ(enabled, 0);
        recorder->Clear();
        Type("R1");
        KeyDown(VK_F4);
        // CellColour moves the focus away first, so the empty text and empty log checked next also
        // cover leaving the disabled control.
        EXPECT_EQ(CellColour(), RGB(192, 192, 192));
        EXPECT_EQ(String(), L"");
        EXPECT_EQ(recorder->LogWithout(kProcessKeys), Seq{});
        ASSERT_EQ(combo->EnableWindow(1), S_OK);
    }
}

TEST_F(TypingTest, AHostingControlAnchorsAndPlacesTheErrorText) {
    // The hosting control's own window stands in the frame beside the container.
    const fw::UniqueWindow outer(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 40, 100, 20,
                                                   host->frame.get(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
    // The handle is kept to show below that anchoring elsewhere destroys this window.
    const HWND before = ErrorWindow();
    ASSERT_TRUE(before);
    ::SendMessageA(dialog, WM_USER + 1, 0, LPARAM(0x7777));  // no window: the old one stays
    EXPECT_EQ(ErrorWindow(), before);
    ::SendMessageA(dialog, WM_USER + 1, 0, LPARAM(outer.get()));
    EXPECT_FALSE(::IsWindow(before));
    // The new text window is a child of the frame, which is the parent of the hosting control's
    // window, and so stands beside that window.
    const HWND anchored = ::FindWindowExA(host->frame.get(), nullptr, "HostTextWindow", nullptr);
    ASSERT_TRUE(anchored);
    // Placed by the hosting control only, signed: scrolled left and up of its dialog.
    ::SendMessageA(dialog, WM_USER + 2, 0, MAKELPARAM(-30, -10));
    RECT r{};
    ::GetWindowRect(anchored, &r);
    ::MapWindowPoints(nullptr, host->frame.get(), reinterpret_cast<POINT*>(&r), 2);
    // MAKELPARAM packs -30 and -10 into 16-bit words. Read as unsigned they would come out as
    // 65506 and 65526, far outside the frame.
    EXPECT_EQ(r.left, -30);
    EXPECT_EQ(r.top, -10);
    FocusGrid();
    // "x" names no object, so the error text is shown.
    Type("x");
    EXPECT_TRUE(::IsWindowVisible(anchored));
    ::GetWindowRect(anchored, &r);
    ::MapWindowPoints(nullptr, host->frame.get(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, -30);  // showing it does not move it back under this control
}

TEST_F(TypingTest, ErrorInfoIsSupportedForTheControlsInterfaceOnly) {
    fw::ComPtr<ISupportErrorInfo> info;
    ASSERT_EQ(combo->QueryInterface(IID_ISupportErrorInfo, info.put_void()), S_OK);
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IZQNameCombo), S_OK);
    // S_FALSE is the answer for an interface without error information, here the name edit's.
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IZQNameEdit2), S_FALSE);
}

}  // namespace
}  // namespace namecombo
