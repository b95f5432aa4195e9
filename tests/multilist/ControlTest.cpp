// The control as a COM object in its container: creation by CLSID, and a control that has
// no dialog yet.
#include "MultiListSupport.h"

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

}  // namespace
}  // namespace multilist
