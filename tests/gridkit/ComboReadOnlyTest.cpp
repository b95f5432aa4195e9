// A combo box cell made read-only or disabled while its window is open: the edit field
// takes no text, and neither keys nor clicks drop the list down or change the choice.
#include "GridFixture.h"

#include "gridkit/CGXComboBox.h"

#include <algorithm>

namespace {

std::string WindowText(HWND wnd) {
    char buf[64] = {};
    ::GetWindowTextA(wnd, buf, sizeof buf);
    return buf;
}

struct Lock {
    const char* name;
    CGXStyle locked;
    CGXStyle unlocked;
    friend void PrintTo(const Lock& lock, std::ostream* os) { *os << lock.name; }
};

class ComboReadOnly : public GridFixture, public ::testing::WithParamInterface<Lock> {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid.SetStyleRange(CGXRange(1, 1),
                           CGXStyle().SetControl(GX_IDS_CTRL_COMBOBOX).SetChoiceList("one\ntwo\nthree"));
        grid.SetCurrentCell(1, 1);
        Key(VK_F2);
        ASSERT_TRUE(grid.IsActiveCurrentCell());
        combo = grid.GetControl(1, 1)->GetWindowHandle();
        COMBOBOXINFO info{sizeof info};
        ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
        edit = info.hwndItem;
        // The cell changes while its window is open, as a control disabling itself does.
        grid.GetParam()->SetLockReadOnly(FALSE);
        grid.SetStyleRange(CGXRange(1, 1), GetParam().locked);
        grid.calls.clear();
    }
    bool Dropped() const { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    LRESULT Selection() const { return ::SendMessageA(combo, CB_GETCURSEL, 0, 0); }
    void EditKey(UINT vk, UINT msg = WM_KEYDOWN) { ::SendMessageA(edit, msg, vk, 1); }
    int Modifications() const { return int(std::count(grid.calls.begin(), grid.calls.end(), "OnModifyCell(1,1)")); }

    HWND combo = nullptr;
    HWND edit = nullptr;
};

TEST_P(ComboReadOnly, TheOpenEditFieldTakesNoText) {
    EXPECT_TRUE(::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    ::SendMessageA(edit, WM_CHAR, 'x', 1);
    EXPECT_EQ(WindowText(combo), "");
    EXPECT_EQ(Modifications(), 0);

    // Lifted again, the field is writable.
    grid.SetStyleRange(CGXRange(1, 1), GetParam().unlocked);
    EXPECT_FALSE(::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    ::SendMessageA(edit, WM_CHAR, 'x', 1);
    EXPECT_EQ(WindowText(combo), "x");
    EXPECT_EQ(Modifications(), 1);
}

TEST_P(ComboReadOnly, NoKeyOrClickDropsTheListOrMovesTheChoice) {
    EditKey(VK_F4);
    EXPECT_FALSE(Dropped());
    EditKey(VK_DOWN, WM_SYSKEYDOWN);  // Alt+Down
    EXPECT_FALSE(Dropped());
    Key(VK_F4);  // through the grid window, which hands it to the open editor
    EXPECT_FALSE(Dropped());
    for (UINT vk : {VK_DOWN, VK_UP}) EditKey(vk);
    Key(VK_DOWN);  // the grid leaves Up and Down to the open combo box
    EXPECT_EQ(Selection(), CB_ERR);
    EXPECT_EQ(WindowText(combo), "");
    // The combo's button.
    RECT r{};
    ::GetClientRect(combo, &r);
    ::SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 4, 4));
    ::SendMessageA(combo, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 4, 4));
    EXPECT_FALSE(Dropped());
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_EQ(Modifications(), 0);

    // Lifted again, Down chooses and F4 drops the list.
    grid.SetStyleRange(CGXRange(1, 1), GetParam().unlocked);
    EditKey(VK_DOWN);
    EXPECT_EQ(WindowText(combo), "one");
    EXPECT_EQ(Modifications(), 1);
    EditKey(VK_F4);
    EXPECT_TRUE(Dropped());
}

INSTANTIATE_TEST_SUITE_P(Locks, ComboReadOnly,
                         ::testing::Values(Lock{"ReadOnly", CGXStyle().SetReadOnly(TRUE),
                                                CGXStyle().SetReadOnly(FALSE)},
                                           Lock{"Disabled", CGXStyle().SetEnabled(FALSE), CGXStyle().SetEnabled(TRUE)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
