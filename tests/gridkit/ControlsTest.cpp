// The kit's cell controls: combo box, check box, static, and controls of one's own.
#include "GridFixture.h"

#include "gridkit/CGXComboBox.h"
#include "gridkit/CGXStatic.h"

#include <algorithm>

namespace {
int Count(const Calls& calls, const std::string& what) { return int(std::count(calls.begin(), calls.end(), what)); }
std::string ComboText(HWND combo) {
    // Room for 63 characters and the terminator; GetWindowTextA cuts longer text.
    char buf[64] = {};
    ::GetWindowTextA(combo, buf, sizeof buf);
    return buf;
}
}  // namespace

class Controls : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid.SetStyleRange(CGXRange(1, 1),
                           CGXStyle().SetControl(GX_IDS_CTRL_COMBOBOX).SetChoiceList("one\ntwo\nthree"));
        // Rows 2 to 5 of column 1, so a test can spoil one check box and still have a fresh one.
        grid.SetStyleRange(CGXRange(2, 1, 5, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX).SetValue("0"));
        grid.SetStyleRange(CGXRange(1, 3), CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetValue("label"));
    }
    HWND Combo() { return grid.GetControl(1, 1)->GetWindowHandle(); }
};

TEST_F(Controls, AComboChoiceFiresExactlyOneModifyAndIsStoredOnLeaving) {
    std::vector<WORD> codes;
    // The high word of a WM_COMMAND wParam is the notification code.
    grid.onCommand = [&](WPARAM w) { codes.push_back(HIWORD(w)); };
    grid.SetCurrentCell(1, 1);
    Key(VK_F2);
    ASSERT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_TRUE(::IsWindowVisible(Combo()));
    EXPECT_EQ(::SendMessageA(Combo(), CB_GETCOUNT, 0, 0), 3);
    // Drops the calls made by opening the editor, so the counts below belong to the keys.
    grid.calls.clear();
    Key(VK_DOWN);  // handed to the open combo box: it selects the next entry
    EXPECT_EQ(Count(grid.calls, "OnModifyCell(1,1)"), 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), WORD(CBN_SELCHANGE)), codes.end());
    // Nothing was selected before, so the first Down lands on the first entry and the second Down
    // on "two".
    EXPECT_EQ(EditorText(), "one");
    Key(VK_DOWN);
    EXPECT_EQ(Count(grid.calls, "OnModifyCell(1,1)"), 2);
    EXPECT_EQ(EditorText(), "two");
    // Tab leaves the cell, which stores the choice and hides the combo window.
    Key(VK_TAB);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "two");
    EXPECT_FALSE(::IsWindowVisible(Combo()));
}

TEST_F(Controls, TypingIntoTheComboFiresModifyPerChange) {
    grid.SetCurrentCell(1, 1);
    grid.calls.clear();
    Type("tw");
    EXPECT_EQ(grid.calls, (Calls{"OnStartEditing(1,1)", "OnModifyCell(1,1)", "OnModifyCell(1,1)"}));
    EXPECT_EQ(ComboText(Combo()), "tw");
    // Starts non-empty to show that GetSelectedText clears it: "tw" was typed, but no entry of the
    // list is selected.
    std::string selected = "x";
    static_cast<CGXComboBox*>(grid.GetControl(1, 1))->GetSelectedText(selected);
    EXPECT_EQ(selected, "");
}

TEST_F(Controls, TheComboListFollowsTheChoiceListAndKeepsStringsAddedDirectly) {
    // A second combo cell without a choice list. It is served by the same combo window as (1,1),
    // which is why the handle taken below stays useful after the move.
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(GX_IDS_CTRL_COMBOBOX));
    grid.SetCurrentCell(1, 1);
    HWND combo = Combo();
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetChoiceList("a\nb"));
    // The list is rebuilt at once, although the cell is merely current and not being edited.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    // A cell without a choice list leaves the live list as CB_ADDSTRING made it.
    grid.SetCurrentCell(2, 2);
    ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("added"));
    Key(VK_F2);
    // "a" and "b" from the other cell plus "added"; opening the editor must not refill the list.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
}

TEST_F(Controls, AClickOnACheckBoxIsOneCompleteEdit) {
    grid.calls.clear();
    Click(2, 1);
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "1");
    // One click runs the whole cycle from start to end. Validation still sees the stored "0", and
    // OnEndEditing already sees "1".
    EXPECT_EQ(grid.calls, (Calls{"OnMovedCurrentCell(2,1)", "OnLButtonClickedRowCol(2,1)", "OnStartEditing(2,1)",
                                 "OnModifyCell(2,1)", "OnValidateCell(2,1)=0", "OnEndEditing(2,1)=1"}));
    Type(" ");
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "0");
    // A refused validation leaves the stored value alone.
    grid.validateAnswer = FALSE;
    Type(" ");
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "0");
    // Unlike a text cell, a refused check box does not stay open for editing.
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    // Read-only check boxes do not toggle.
    grid.GetParam()->SetLockReadOnly(FALSE);
    // With the lock off, it is the cell's style alone that stops the click below.
    grid.SetStyleRange(CGXRange(3, 1), CGXStyle().SetReadOnly(TRUE));
    Click(3, 1);
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "0");
}

TEST_F(Controls, StaticCellsNeverEdit) {
    grid.SetCurrentCell(1, 3);
    grid.calls.clear();
    Type("x");
    Key(VK_RETURN);
    Key(VK_DELETE);
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_EQ(grid.GetValueRowCol(1, 3), "label");
}

namespace {
// A control of one's own, registered under an id of the library's.
class UpperCaseStatic : public CGXStatic {
public:
    using CGXStatic::CGXStatic;
    const char* GetControlClass() const override { return "UpperCaseStatic"; }
    BOOL GetControlText(std::string& text, ROWCOL r, ROWCOL c, const char* v, const CGXStyle& s) override {
        CGXStatic::GetControlText(text, r, c, v, s);
        // The BYTE cast keeps bytes from 0x80 up from reaching toupper as negative values, for
        // which its behaviour is undefined.
        for (char& ch : text) ch = char(toupper(BYTE(ch)));
        return TRUE;
    }
};
}  // namespace

TEST_F(Controls, RegisteredControlsServeCellsThatNameTheirId) {
    auto* mine = new UpperCaseStatic(&grid);
    grid.RegisterControl(166, mine, FALSE, TRUE);
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(166).SetValue("abc"));
    ASSERT_EQ(grid.GetControl(2, 2), mine);
    std::string text;
    // The value argument is null, so "abc" has to come from the cell itself.
    mine->GetControlText(text, 2, 2, nullptr, grid.LookupStyleRowCol(2, 2));
    EXPECT_EQ(text, "ABC");
    // Registering the control leaves other cells as they were: a plain cell keeps the edit control
    // and a header cell the static one.
    EXPECT_STREQ(grid.GetControl(2, 3)->GetControlClass(), "CGXEditControl");
    EXPECT_STREQ(grid.GetControl(0, 2)->GetControlClass(), "CGXStatic");
    EXPECT_EQ(grid.GetRegisteredControl(999), nullptr);
}
