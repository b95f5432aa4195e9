// The control in its container: creation by CLSID, a control that has no dialog yet, a click
// on it, disabling, a host bitmap in a cell, the host ending an edit.
#include <olectl.h>

#include <algorithm>

#include "MultiListSupport.h"
#include "support/DispatchCall.h"

namespace multilist {
namespace {

using ControlTest = MultiListTest;

TEST_F(ControlTest, PlacedByClsidItAnswersItsInterfacesAndHasItsGrid) {
    fw::ComPtr<IConnectionPointContainer> points;
    EXPECT_EQ(host->control->QueryInterface(IID_IConnectionPointContainer, points.put_void()), S_OK);
    fw::ComPtr<IUnknown> pickSink;
    EXPECT_EQ(host->control->QueryInterface(DIID__IZQPickControlerEvents, pickSink.put_void()), S_OK);
    fw::ComPtr<IUnknown> errorInfo;
    EXPECT_EQ(host->control->QueryInterface(IID_ISupportErrorInfo, errorInfo.put_void()), E_NOINTERFACE);
    char className[16] = {};
    ::GetClassNameA(grid, className, sizeof className);
    EXPECT_STREQ(className, "GXWND");
    long enabled = -1;
    EXPECT_EQ(list->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 1);
    // A script reaches the methods by name; the pick level is the control base's.
    EXPECT_EQ(zqtest::InvokeByName(list.get(), L"SetCommandPickLevel",
                                   [] {
                                       std::vector<fw::Variant> args;
                                       args.emplace_back(2);
                                       return args;
                                   }()),
              S_OK);
    long level = 0;
    EXPECT_EQ(list->GetCommandPickLevel(&level), S_OK);
    EXPECT_EQ(level, 2);
}

// A control made but not placed has no dialog and so no grid: nothing to read or write.
TEST_F(ControlTest, WithoutItsDialogTheListAnswersFailureOrNothing) {
    fw::ComPtr<IZQMultiList> unplaced;
    ASSERT_EQ(
        ::CoCreateInstance(CLSID_ZQMultiList, nullptr, CLSCTX_INPROC_SERVER, IID_IZQMultiList, unplaced.put_void()),
        S_OK);
    long rc = 7, count = 7;
    EXPECT_EQ(unplaced->Init(EveryKind().get()), E_FAIL);
    EXPECT_EQ(unplaced->AppendObject(SceneObject("gun_1").get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(unplaced->AppendObjects(Collection({"gun_1"}).get()), E_FAIL);
    EXPECT_EQ(unplaced->GetItemsCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    rc = 7;
    EXPECT_EQ(unplaced->SetTextValue(0, 0, fw::Bstr(L"x").get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    long row = 7, col = 7;
    EXPECT_EQ(unplaced->GetCurrentRowCol(&row, &col, &rc), S_OK);
    EXPECT_EQ((std::vector<long>{row, col, rc}), (std::vector<long>{-1, -1, 0}));
    tColumnType type{};
    EXPECT_EQ(unplaced->GetColumnType(0, &type), E_FAIL);
    EXPECT_EQ(unplaced->DeleteRow(0), E_FAIL);
    EXPECT_EQ(unplaced->EnableMultiSelection(1), E_FAIL);
    EXPECT_EQ(unplaced->SetCurrentCell(0, 0), E_FAIL);
    EXPECT_EQ(unplaced->SetSelectedObjects(Collection({"gun_1"}).get()), E_FAIL);
    EXPECT_EQ(unplaced->EndEditActiveCell(), S_OK);
    EXPECT_EQ(unplaced->EnableWindow(0), S_OK);
    long enabled = 7;
    EXPECT_EQ(unplaced->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    // Nothing to pick into: no pick mode is entered without an application either.
    EXPECT_EQ(unplaced->setFocus(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(ControlTest, AClickOnTheControlStartsPickModeAndTellsTheHost) {
    InitEveryKind();
    ASSERT_EQ(list->setApplication(app.get()), S_OK);
    ::SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(Events(), (Seq{"setFocus"}));
    EXPECT_NE(hostsimFocusCookie(), 0u);
    long row = -9, col = -9, rc = -9;
    EXPECT_EQ(list->GetCurrentRowCol(&row, &col, &rc), S_OK);
    EXPECT_EQ((std::vector<long>{row, col, rc}), (std::vector<long>{0, kObjectCol, 1}));  // the new-row line
    // Destroyed while waiting for a pick: the host's focus is given back.
    list.reset();
    host.reset();
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

// The rows in the read-only colour while disabled (a colour of the host's own from the next
// disabling on), white again when enabled; a disabled list takes no typing.
TEST_F(ControlTest, DisablingPaintsTheRowsInTheReadOnlyColourAndLocksThem) {
    InitEveryKind();
    ASSERT_EQ(Append("gun_1"), 1);
    const auto pixel = [&] {
        ::RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const HDC dc = ::GetDC(grid);
        const COLORREF colour = ::GetPixel(dc, 150, kHeaderHeight + kRowHeight / 2);  // right of the name
        ::ReleaseDC(grid, dc);
        return colour;
    };
    ASSERT_EQ(list->EnableWindow(0), S_OK);
    EXPECT_EQ(pixel(), RGB(0xC0, 0xC0, 0xC0));
    ASSERT_EQ(list->SetReadOnlyColor(RGB(0, 128, 0)), S_OK);
    EXPECT_EQ(pixel(), RGB(0xC0, 0xC0, 0xC0));
    ASSERT_EQ(list->EnableWindow(0), S_OK);
    EXPECT_EQ(pixel(), RGB(0, 128, 0));
    ASSERT_EQ(list->SetCurrentCell(0, kObjectCol), S_OK);
    ::SetFocus(grid);
    ClearEvents();
    Type("x");
    EXPECT_EQ(Text(0, kObjectCol), L"WeldGun_A");
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_1"}));
    ASSERT_EQ(list->EnableWindow(1), S_OK);
    ASSERT_EQ(list->SetCurrentCell(1, kCoordCol), S_OK);  // the highlight off row 0
    EXPECT_EQ(pixel(), RGB(0xFF, 0xFF, 0xFF));
}

TEST_F(ControlTest, AHostBitmapInACellReportsTheCell) {
    InitEveryKind();
    ASSERT_EQ(Append("gun_1"), 1);
    ClearEvents();
    const fw::UniqueHdc dc(::CreateCompatibleDC(nullptr));
    PICTDESC desc{sizeof desc, PICTYPE_BITMAP};
    desc.bmp.hbitmap = ::CreateCompatibleBitmap(dc.get(), 16, 16);
    fw::ComPtr<IPicture> picture;
    ASSERT_EQ(::OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()), S_OK);
    EXPECT_EQ(list->SetCellBitmap(0, kBitmapCol, picture.get()), S_OK);
    EXPECT_EQ(list->SetCellBitmap(0, kBitmapCol, nullptr), S_OK);
    EXPECT_EQ(list->SetCellBitmap(0, 5, picture.get()), S_OK);
    EXPECT_EQ(Events(), (Seq{"DataChanged(0, 1)"}));
}

// The host ends the edit under way: a name the validator takes is committed, a refused one
// is given up for the stored text.
TEST_F(ControlTest, EndEditActiveCellCommitsATypedNameOrGivesItUp) {
    InitEveryKind();
    ASSERT_EQ(list->SetCurrentCell(0, kObjectCol), S_OK);
    ::SetFocus(grid);
    Type("WeldGun_B");
    ClearEvents();
    EXPECT_EQ(list->EndEditActiveCell(), S_OK);
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_2"}));
    const Seq committed = Events();
    EXPECT_NE(std::find(committed.begin(), committed.end(), "InsertObject(0, gun_2)"), committed.end());

    ASSERT_EQ(list->SetCurrentCell(1, kObjectCol), S_OK);
    ::SetFocus(grid);
    Type("Nothing_Such");
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(list->EndEditActiveCell(), S_OK);
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(Text(1, kObjectCol), L"");
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_2"}));
}

}  // namespace
}  // namespace multilist
