// The drop-down list: entries added with their objects, chosen with the keyboard, found
// again by SetObject, removed all together by Clear.
#include "NameComboSupport.h"

#include "support/FakeComparable.h"

namespace namecombo {
namespace {

using ListTest = NameComboTest;

TEST_F(ListTest, ChoosingAnEntrySetsItsTextAndObjectAndFiresOnlySelectedChange) {
    ASSERT_EQ(Add(L"WeldGun_A", "gun_1"), S_OK);
    ASSERT_EQ(Add(L"WeldGun_B", "gun_2"), S_OK);
    FocusGrid();
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"WeldGun_A", "WeldGun_B"}));
    KeyDown(VK_DOWN);  // the combo box selects entry 0 and reports it itself
    EXPECT_EQ(String(), L"WeldGun_A");
    EXPECT_EQ(HeldId(), "gun_1");
    KeyDown(VK_DOWN);
    EXPECT_EQ(String(), L"WeldGun_B");
    EXPECT_EQ(HeldId(), "gun_2");
    // The kit's modification for each choice is no typed text.
    EXPECT_EQ(Events(), (Seq{"setFocus", "SelectedChange", "SelectedChange"}));
    EXPECT_EQ(::SendMessageA(ComboBox(), CB_GETCURSEL, 0, 0), 1);
    Leave();
    EXPECT_EQ(Events(), (Seq{"setFocus", "SelectedChange", "SelectedChange", "KillFocus"}));
    EXPECT_EQ(String(), L"WeldGun_B");
}

TEST_F(ListTest, ASelectionChangeWithoutAnEntrySwallowsNoTypedChange) {
    ASSERT_EQ(Add(L"WeldGun_A", "gun_1"), S_OK);
    FocusGrid();
    // The combo box reports a change while no entry is selected: the kit sends no
    // modification for it, and the next typed change is a typed change all the same.
    const HWND box = ComboBox();
    ASSERT_EQ(::SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);
    ::SendMessageA(grid, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box), CBN_SELCHANGE), LPARAM(box));
    Type("R1");
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeValid"}));
    EXPECT_EQ(HeldId(), "robot_1");
}

TEST_F(ListTest, SetObjectShowsAnEntrysTextOrElseTheValidatorsName) {
    ASSERT_EQ(Add(L"Gun on the robot", "gun_1"), S_OK);
    ASSERT_EQ(Add(L"nobody", nullptr), S_OK);  // an entry without an object
    ASSERT_EQ(combo->SetObject(fw::ComPtr<IMORBComparable>(ObjectOf("gun_1").get()).get()), S_OK);
    EXPECT_EQ(String(), L"Gun on the robot");
    EXPECT_EQ(HeldId(), "gun_1");
    ASSERT_EQ(combo->SetObject(fw::ComPtr<IMORBComparable>(ObjectOf("gun_2").get()).get()), S_OK);
    EXPECT_EQ(String(), L"WeldGun_B");
    // An object whose id cannot be read is no entry's, not even the one without an object.
    zqtest::FakeComparable plain;
    ASSERT_EQ(combo->SetObject(plain.comparable()), S_OK);
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(combo->SetObject(nullptr), S_OK);  // the comparable goes with this test
    EXPECT_EQ(plain.refs, 0);
    EXPECT_EQ(Events(), Seq{});
}

TEST_F(ListTest, ClearRemovesEveryEntryWhateverItsText) {
    ASSERT_EQ(Add(L"", "gun_1"), S_OK);
    ASSERT_EQ(Add(L"two\nlines", "gun_2"), S_OK);
    ASSERT_EQ(Add(L"R1", "robot_1"), S_OK);
    ASSERT_EQ(combo->setString(fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(HeldId(), "robot_1");
    ASSERT_EQ(combo->Clear(), S_OK);
    EXPECT_EQ(ListEntries(), std::vector<std::string>{});
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(HeldId(), "");
    // Entries added afterwards are the only ones, and choosing one gives its own object.
    ASSERT_EQ(Add(L"WeldGun_B", "gun_2"), S_OK);
    FocusGrid();
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"WeldGun_B"});
    KeyDown(VK_DOWN);
    EXPECT_EQ(String(), L"WeldGun_B");
    EXPECT_EQ(HeldId(), "gun_2");
}

TEST_F(ListTest, EntriesAddedBeforeTheControlIsPlacedReachItsList) {
    fw::ComPtr<IUnknown> made;
    ASSERT_EQ(::CoCreateInstance(CLSID_ZQNameCombo, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.put_void()),
              S_OK);
    fw::ComPtr<IZQNameCombo> early;
    ASSERT_EQ(made->QueryInterface(IID_IZQNameCombo, early.put_void()), S_OK);
    EXPECT_EQ(early->AddString(fw::Bstr(L"WeldGun_A").get(), ObjectOf("gun_1").get()), S_OK);
    EXPECT_EQ(early->setString(fw::Bstr(L"WeldGun_A").get()), S_OK);
    const fw::UniqueWindow frame(::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100,
                                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
    const HWND site = ::CreateWindowExW(0, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, frame.get(), nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    fw::ComPtr<IUnknown> container;
    ASSERT_EQ(nameedit::AttachToContainer(made.get(), site, container), S_OK);
    const HWND box = ::FindWindowExW(::GetDlgItem(WindowOf(made.get()), kGridItem), nullptr, L"ComboBox", nullptr);
    ASSERT_TRUE(box);
    EXPECT_EQ(::SendMessageA(box, CB_GETCOUNT, 0, 0), 1);
    fw::Bstr text;
    EXPECT_EQ(early->getString(text.receive()), S_OK);
    EXPECT_EQ(text.view(), L"WeldGun_A");
}

}  // namespace
}  // namespace namecombo
