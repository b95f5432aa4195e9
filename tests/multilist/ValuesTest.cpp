// The host filling and reading the list: objects on rows, cell values by column kind, the
// coordinate's unit, rows out of range, disabling.
#include "MultiListSupport.h"

namespace multilist {
namespace {

class ValuesTest : public MultiListTest {
protected:
    void SetUp() override {
        MultiListTest::SetUp();
        InitEveryKind();
    }
    // SetValue's rc and the value GetValue then reads as text ("" when it reads nothing).
    long Set(long row, long col, const VARIANT& value) {
        long rc = -1;
        EXPECT_EQ(list->SetValue(row, col, value, &rc), S_OK);
        return rc;
    }
    std::string Get(long row, long col) {
        fw::Variant value;
        long rc = -1;
        EXPECT_EQ(list->GetValue(row, col, value.receive(), &rc), S_OK);
        return rc ? zqtest::DefaultArgumentText(value.get()) : std::string("none");
    }
};

TEST_F(ValuesTest, RightAfterInitTheNewRowLineIsRowZero) {
    EXPECT_EQ(Count(), 0);
    long rc = -1;
    fw::ComPtr<IMORBComparable> object;
    EXPECT_EQ(list->GetObject(0, object.put(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Set(0, kStaticCol, fw::Variant(fw::Bstr(L"first")).get()), 1);
    EXPECT_EQ(Get(0, kStaticCol), "\"first\"");
    EXPECT_EQ(Events(), (Seq{"DataChanged(0, 4)"}));
    tColumnType type{};
    EXPECT_EQ(list->GetColumnType(kCoordCol, &type), S_OK);
    EXPECT_EQ(type, COORDINATE_COLUMN);
    EXPECT_EQ(list->GetColumnType(5, &type), E_FAIL);
    EXPECT_EQ(list->GetColumnType(-1, &type), E_FAIL);
}

TEST_F(ValuesTest, AnAppendedObjectFillsTheNewRowLineAndAFreshOneFollows) {
    EXPECT_EQ(Append("gun_1"), 1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_1"}));
    EXPECT_EQ(Text(0, kObjectCol), L"WeldGun_A");
    EXPECT_EQ(Events(), (Seq{"DataChanged(0, 0)", "InsertObject(0, gun_1)"}));
    long valid = -1;
    EXPECT_EQ(list->IsDataValid(&valid), S_OK);
    EXPECT_EQ(valid, 1);
    // The new-row line is row 1 now.
    EXPECT_EQ(Set(1, kStaticCol, fw::Variant(fw::Bstr(L"next")).get()), 1);
    EXPECT_EQ(Set(2, kStaticCol, fw::Variant(fw::Bstr(L"beyond")).get()), 0);
}

// rc says whether the object was placed: one already listed, or one the validator refuses,
// leaves the list as it was.
TEST_F(ValuesTest, AnObjectAlreadyListedOrRefusedIsNotPlaced) {
    ASSERT_EQ(Append("gun_1"), 1);
    ASSERT_EQ(Append("robot_1"), 1);
    ClearEvents();
    EXPECT_EQ(Append("gun_1"), 0);
    long rc = -1;
    EXPECT_EQ(list->SetObject(1, SceneObject("gun_1").get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(list->SetObject(3, SceneObject("gun_2").get(), &rc), S_OK);  // beyond the new-row line
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_1", "robot_1"}));
    EXPECT_EQ(Events(), Seq{});

    fw::ObjectPtr<nameedit::FakeValidator> refusing;
    ASSERT_EQ(fw::MakeObject<nameedit::FakeValidator>(refusing, nameedit::FakeValidator::Mode::RefuseAll), S_OK);
    ASSERT_EQ(list->SetTypeValidator(refusing.get()), S_OK);
    EXPECT_EQ(Append("gun_2"), 0);
    EXPECT_EQ(list->AppendObjects(Collection({"gun_2", "part_1"}).get()), E_FAIL);
    EXPECT_EQ(list->AppendObjects(Collection({}).get()), S_OK);  // nothing to append
    EXPECT_EQ(Count(), 2);
    // A null validator is refused and the refusing one stays.
    EXPECT_EQ(list->SetTypeValidator(nullptr), E_POINTER);
    EXPECT_EQ(Append("gun_2"), 0);
}

TEST_F(ValuesTest, SetObjectOnARowReplacesItsObject) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    EXPECT_EQ(Events(), (Seq{"InsertObject(0, gun_1)", "InsertObject(1, robot_1)"}));
    ClearEvents();
    long rc = -1;
    EXPECT_EQ(list->SetObject(0, SceneObject("gun_2").get(), &rc), S_OK);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_2", "robot_1"}));
    EXPECT_EQ(Events(), (Seq{"DeleteObject(0, gun_1)", "DataChanged(0, 0)", "InsertObject(0, gun_2)"}));
    // gun_1 left the list: it may come back.
    EXPECT_EQ(Append("gun_1"), 1);
    int index = -2;
    EXPECT_EQ(list->FindObject(SceneObject("gun_1").get(), &index), S_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list->FindObject(SceneObject("part_1").get(), &index), S_OK);
    EXPECT_EQ(index, -1);
}

// The VARIANT's own type is read and converted to the column's; GetValue writes the type.
TEST_F(ValuesTest, SetValueConvertsByTheVariantsTypeAndGetValueSetsIt) {
    ASSERT_EQ(Append("gun_1"), 1);
    ClearEvents();
    VARIANT number{};
    number.vt = VT_I4;
    number.lVal = 5;
    VARIANT empty{};
    const struct {
        long col;
        fw::Variant value;
        long rc;
        std::string read;
    } cases[] = {
        {kStaticCol, fw::Variant::CopyOf(number), 1, "\"5\""},
        {kStaticCol, fw::Variant::CopyOf(empty), 0, "\"5\""},
        {kCheckCol, fw::Variant(fw::Bstr(L"abc")), 0, "1"},  // new rows start ticked
        {kCheckCol, fw::Variant(fw::Bstr(L"0")), 1, "0"},
        {kCheckCol, fw::Variant(1), 1, "1"},
        {kCheckCol, fw::Variant(2), 1, "0"},
        {kCoordCol, fw::Variant(fw::Bstr(L"12.5")), 1, "vt 5"},
        {kBitmapCol, fw::Variant(3), 1, "none"},  // a bitmap's value is not read back
        {kObjectCol, fw::Variant::CopyOf(empty), 0, "\"WeldGun_A\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Set(0, c.col, c.value.get()), c.rc) << c.col << " " << c.read;
        EXPECT_EQ(Get(0, c.col), c.read) << c.col;
    }
    // Out of range: nothing.
    EXPECT_EQ(Set(0, 5, fw::Variant(1).get()), 0);
    EXPECT_EQ(Set(-1, kCheckCol, fw::Variant(1).get()), 0);
    EXPECT_EQ(Get(0, 5), "none");
    // A bitmap's VARIANT is left as it was.
    VARIANT untouched{};
    untouched.vt = VT_I4;
    untouched.lVal = 77;
    long rc = -1;
    EXPECT_EQ(list->GetValue(0, kBitmapCol, &untouched, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(untouched.vt, VT_I4);
    EXPECT_EQ(untouched.lVal, 77);
    EXPECT_EQ(Events(), (Seq{"DataChanged(0, 4)", "DataChanged(0, 2)", "DataChanged(0, 2)", "DataChanged(0, 2)",
                             "DataChanged(0, 3)", "DataChanged(0, 1)"}));
}

// The COM value is in the host's internal unit; SetCoordinateValue takes the one the user sees.
TEST_F(ValuesTest, CoordinatesGoThroughTheHostsLengthUnit) {
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 0.001));
    ASSERT_EQ(Append("gun_1"), 1);
    ClearEvents();
    EXPECT_EQ(Set(0, kCoordCol, fw::Variant(0.25).get()), 1);
    fw::Variant value;
    long rc = -1;
    EXPECT_EQ(list->GetValue(0, kCoordCol, value.receive(), &rc), S_OK);
    EXPECT_EQ(rc, 1);
    ASSERT_EQ(value.get().vt, VT_R8);
    EXPECT_DOUBLE_EQ(value.get().dblVal, 0.25);
    long valid = -1;
    EXPECT_EQ(list->IsCellValidNumber(0, kCoordCol, &valid), S_OK);
    EXPECT_EQ(valid, 1);

    EXPECT_EQ(Ex()->SetCoordinateValue(0, kCoordCol, 40.0, &rc), S_OK);
    EXPECT_EQ(rc, 1);
    value.reset();
    EXPECT_EQ(list->GetValue(0, kCoordCol, value.receive(), &rc), S_OK);
    EXPECT_DOUBLE_EQ(value.get().dblVal, 0.04);
    EXPECT_EQ(Ex()->SetCoordinateValue(0, kStaticCol, 40.0, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Ex()->SetCoordinateValue(0, 5, 40.0, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Events(), (Seq{"DataChanged(0, 3)", "DataChanged(0, 3)"}));
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 1));
}

// The typed setters fire DataChanged for a write the grid took, and only then.
TEST_F(ValuesTest, TheTypedSettersReportOnlyWritesTheGridTook) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1", "gun_2"}).get()), S_OK);
    ClearEvents();
    long rc = -1;
    EXPECT_EQ(list->SetTextValue(2, kStaticCol, fw::Bstr(L"note").get(), &rc), S_OK);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(list->SetTextValue(2, kCheckCol, fw::Bstr(L"note").get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(list->SetBitmapValue(1, kBitmapCol, 4, &rc), S_OK);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(list->SetBitmapValue(1, kBitmapCol, 7, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(list->SetCheckBoxValue(0, kCheckCol, 0, &rc), S_OK);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(Get(0, kCheckCol), "0");
    // A read-only cell refuses the host's write as it refuses the user's.
    EXPECT_EQ(list->SetCellReadOnly(2, kStaticCol), S_OK);
    EXPECT_EQ(list->SetTextValue(2, kStaticCol, fw::Bstr(L"other").get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(list->SetCheckBoxValue(9, kCheckCol, 1, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Events(), (Seq{"DataChanged(2, 4)", "DataChanged(1, 1)", "DataChanged(0, 2)"}));
    EXPECT_EQ(Get(2, kStaticCol), "\"note\"");
}

TEST_F(ValuesTest, RowsLeaveByDeleteRowWithTheirEvents) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    ClearEvents();
    EXPECT_EQ(list->DeleteRow(0), S_OK);
    EXPECT_EQ(Events(), (Seq{"DeleteRow(0)", "DeleteObject(0, gun_1)"}));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"robot_1"}));
    EXPECT_EQ(list->DeleteRow(2), E_FAIL);
    EXPECT_EQ(list->DeleteRow(-1), E_FAIL);
    ClearEvents();
    EXPECT_EQ(list->DeleteRow(1), S_OK);  // the new-row line: a fresh one takes its place
    EXPECT_EQ(Events(), (Seq{"DeleteRow(1)"}));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Append("gun_1"), 1);  // gone from the list, so listed again
}

TEST_F(ValuesTest, ADisabledListIsReadOnlyAndStartsNoPickMode) {
    ASSERT_EQ(Append("gun_1"), 1);
    ASSERT_EQ(list->setApplication(app.get()), S_OK);
    EXPECT_EQ(list->EnableWindow(0), S_OK);
    long enabled = -1;
    EXPECT_EQ(list->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(list->setFocus(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    EXPECT_EQ(list->EnableWindow(1), S_OK);
    EXPECT_EQ(list->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(list->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);
    EXPECT_EQ(list->restoreSelection(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(ValuesTest, TheCurrentCellIsReportedInTheListsIndices) {
    ASSERT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), S_OK);
    ClearEvents();
    EXPECT_EQ(list->SetCurrentCell(1, kCoordCol), S_OK);
    long row = -9, col = -9, rc = -9;
    EXPECT_EQ(list->GetCurrentRowCol(&row, &col, &rc), S_OK);
    EXPECT_EQ((std::vector<long>{row, col, rc}), (std::vector<long>{1, kCoordCol, 1}));
    fw::ComPtr<IMORBComparableCollection> selected;
    EXPECT_EQ(list->GetSelectedObjects(selected.put()), S_OK);
    EXPECT_EQ(IdsOf(selected.get()), std::vector<std::string>{});  // the object column is not selected
    // A cell outside the list: nothing is made current or selected there.
    ClearEvents();
    EXPECT_EQ(list->SetCurrentCell(9, kObjectCol), S_OK);
    EXPECT_EQ(list->GetCurrentRowCol(&row, &col, &rc), S_OK);
    EXPECT_EQ((std::vector<long>{row, col, rc}), (std::vector<long>{1, kCoordCol, 1}));
    EXPECT_EQ(Events(), Seq{});
    EXPECT_EQ(list->SetSelectedObjects(Collection({"robot_1", "part_1"}).get()), S_OK);
    EXPECT_EQ(list->GetSelectedObjects(selected.put()), S_OK);
    EXPECT_EQ(IdsOf(selected.get()), (std::vector<std::string>{"robot_1"}));
}

// The host's collection cannot be made: a failure, and no collection.
TEST_F(ValuesTest, GetSelectedObjectsWithoutACollectionFails) {
    ASSERT_EQ(Append("gun_1"), 1);
    ClassUnavailable gone(CLSID_MORBComparableCollection);
    ASSERT_EQ(gone.result, S_OK);
    auto* sentinel = reinterpret_cast<IMORBComparableCollection*>(0x1);
    EXPECT_EQ(list->GetSelectedObjects(&sentinel), E_FAIL);
    EXPECT_EQ(sentinel, nullptr);
}

}  // namespace
}  // namespace multilist
