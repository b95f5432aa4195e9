// Names typed into the rows: validation on every change, the duplicate test, the end of an
// edit, "." and Delete inside the editor, Enter, Ctrl+V, and a disabled list.
#include "NameListSupport.h"

namespace namelist {
namespace {

using TypingTest = NameListTest;

TEST_F(TypingTest, ANewListHasOnlyItsInputRow) {
    EXPECT_EQ(Count(), 1);  // host forms count on 1 here
    EXPECT_EQ(DataValid(), 0);
    EXPECT_EQ(String(1), L"");
    EXPECT_FALSE(HasObject(1));
}

TEST_F(TypingTest, AValidNameTypedIntoTheInputRowIsStoredAndANewInputRowFollows) {
    Click(1);
    Type("R1");
    EXPECT_EQ(Events(), (Seq{"OnSelectionChange", "TypeInvalid(0)", "TypeValid(0)"}));
    EXPECT_FALSE(ErrorShown());
    Leave();
    EXPECT_EQ(Events(), (Seq{"OnSelectionChange", "TypeInvalid(0)", "TypeValid(0)", "OnDataChanged"}));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1"}));
    EXPECT_EQ(ObjectId(1), "robot_1");
    EXPECT_EQ(DataValid(), 1);
    EXPECT_EQ(String(2), L"");  // the new input row

    // Leaving a row whose text did not change stores nothing.
    ClearEvents();
    Click(1);
    Leave();
    EXPECT_EQ(Events(), (Seq{"OnSelectionChange"}));
}

TEST_F(TypingTest, ANameAlreadyListedIsRefusedWithItsOwnText) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    Click(2);
    ClearEvents();
    Type("R1");
    EXPECT_EQ(Events(), (Seq{"TypeInvalid(1)", "TypeInvalid(1)"}));
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LastErrorText(), fw::ToNarrow(L"R1 已属于该列表"));
    Leave();
    EXPECT_EQ(Events(), (Seq{"TypeInvalid(1)", "TypeInvalid(1)", "OnDataChanged"}));
    // The refused row stays the last one, marked and without an object: no input row follows.
    EXPECT_EQ(String(2), L"R1");
    EXPECT_FALSE(HasObject(2));
    EXPECT_EQ(String(3), L"");
    EXPECT_EQ(PixelOfRow(2), RGB(255, 0, 0));
}

// A row's own name typed again into it is no duplicate: the row keeps its object.
TEST_F(TypingTest, RetypingARowsOwnNameKeepsItsObject) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"WeldGun_A").get()), S_OK);
    Click(1);
    ClearEvents();
    Type("R1");  // the first character replaces the selected text
    EXPECT_EQ(Events(), (Seq{"TypeInvalid(0)", "TypeValid(0)"}));
    EXPECT_FALSE(ErrorShown());
    Leave();
    EXPECT_EQ(ObjectId(1), "robot_1");
    EXPECT_EQ(DataValid(), 1);
    EXPECT_EQ(PixelOfRow(1), RGB(255, 255, 255));
}

TEST_F(TypingTest, ADotIsTypedIntoTheName) {
    fw::ObjectPtr<AcceptingValidator> accepting;
    ASSERT_EQ(fw::MakeObject<AcceptingValidator>(accepting), S_OK);
    ASSERT_EQ(list->SetTypeValidator(accepting.get()), S_OK);
    Click(1);
    Type("Gun.1");
    EXPECT_EQ(Events(), (Seq{"OnSelectionChange", "TypeValid(0)", "TypeValid(0)", "TypeValid(0)", "TypeValid(0)",
                             "TypeValid(0)"}));
    Leave();
    EXPECT_EQ(String(1), L"Gun.1");
    EXPECT_EQ(DataValid(), 1);
}

TEST_F(TypingTest, DeleteInsideTheEditorDeletesACharacter) {
    Click(1);
    Type("R1x");
    const HWND editor = ::GetFocus();
    ASSERT_TRUE(::IsChild(grid, editor));
    ::SendMessageA(editor, EM_SETSEL, 2, 2);
    ClearEvents();
    Key(VK_DELETE);
    EXPECT_EQ(String(1), L"R1");
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back(), "TypeValid(0)");
    Leave();
    EXPECT_EQ(ObjectId(1), "robot_1");
    EXPECT_EQ(Count(), 1);
}

TEST_F(TypingTest, EnterOnADataRowEditsTheNextRow) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"WeldGun_A").get()), S_OK);
    Click(1);
    ClearEvents();
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(::IsChild(grid, ::GetFocus()));  // an editor is open
    Type("W");
    EXPECT_EQ(Events(), (Seq{"TypeInvalid(1)"}));
    EXPECT_EQ(String(2), L"W");
}

TEST_F(TypingTest, CtrlVPastesNothing) {
    ASSERT_TRUE(::OpenClipboard(grid));
    ::EmptyClipboard();
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 3);
    memcpy(::GlobalLock(text), "R1", 3);
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_TEXT, text);
    ::CloseClipboard();
    Click(1);
    ::SendMessageA(::GetFocus(), WM_CHAR, 22, 1);
    EXPECT_EQ(String(1), L"");
    EXPECT_EQ(Events(), (Seq{"OnSelectionChange"}));
}

// Disabled, every row is grey and takes neither typing nor the Delete key.
TEST_F(TypingTest, ADisabledListTakesNoEdits) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"WeldGun_A").get()), S_OK);
    ASSERT_EQ(list->EnableWindow(0), S_OK);
    long enabled = -1;
    EXPECT_EQ(list->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    Click(1);
    Type("x");
    Key(VK_DELETE);
    Click(2);
    Type("y");
    Leave();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1", L"WeldGun_A"}));
    for (int row : {1, 2, 3}) EXPECT_EQ(PixelOfRow(row), RGB(192, 192, 192)) << row;

    ASSERT_EQ(list->EnableWindow(1), S_OK);
    Click(3);
    Type("R");
    EXPECT_EQ(String(3), L"R");
}

}  // namespace
}  // namespace namelist
