// The host filling and reading the list: row numbers, inserts, deletes, look-ups, the
// validator, the selected objects.
#include "NameListSupport.h"

namespace namelist {
namespace {

using RowsTest = NameListTest;

TEST_F(RowsTest, InsertStringAppendsPastTheLastRowAndOverwritesADataRow) {
    // An empty list counts its input row, so Count() is 1 and this asks for row 2, yet the name
    // lands in row 1. With R1 stored the count is still 1, and the next call asks for row 2, which
    // is then the input row.
    ASSERT_EQ(list->InsertString(Count() + 1, fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(list->InsertString(Count() + 1, fw::Bstr(L"WeldGun_A").get()), S_OK);
    // A number far past the end leaves no gap: 99 becomes row 3.
    ASSERT_EQ(list->InsertString(99, fw::Bstr(L"Bracket_L").get()), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1", L"WeldGun_A", L"Bracket_L"}));
    // Overwriting row 1 takes R1 out of the list, which is why robot_1 can be inserted again at
    // the end of this test without being a duplicate.
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"WeldGun_B").get()), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_B", L"WeldGun_A", L"Bracket_L"}));
    EXPECT_EQ(ObjectId(1), "gun_2");
    EXPECT_EQ(DataValid(), 1);
    // A refused name changes nothing and reports nothing.
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"NoSuchThing").get()), S_OK);
    ASSERT_EQ(list->InsertObject(4, SceneObject("gun_1").get()), S_OK);  // listed already
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_B", L"WeldGun_A", L"Bracket_L"}));
    // Nothing has been fired so far, neither for the refused and duplicate names nor for the
    // inserts that succeeded: filling the list from the host is silent.
    EXPECT_EQ(Events(), Seq{});
    ASSERT_EQ(list->InsertObject(4, SceneObject("robot_1").get()), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_B", L"WeldGun_A", L"Bracket_L", L"R1"}));
}

TEST_F(RowsTest, NoRowNumberBelowOneIsWritten) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    // INT_MIN is the edge where even subtracting one from the row number would overflow.
    for (int index : {0, -1, INT_MIN}) {
        EXPECT_EQ(list->InsertString(index, fw::Bstr(L"WeldGun_A").get()), E_INVALIDARG) << index;
        EXPECT_EQ(list->InsertObject(index, SceneObject("gun_1").get()), E_INVALIDARG) << index;
        // Reading is more lenient than writing: the String and HasObject helpers expect S_OK
        // themselves, so a row out of range gives empty text and no object, not an error.
        EXPECT_EQ(String(index), L"") << index;
        EXPECT_FALSE(HasObject(index)) << index;
    }
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1"}));
    EXPECT_EQ(String(5), L"");
    EXPECT_FALSE(HasObject(5));
}

TEST_F(RowsTest, DeleteRemovesOnlyDataRows) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"WeldGun_A").get()), S_OK);
    // The hidden header row, the input row (3) and rows that do not exist.
    for (int index : {0, 3, 4, -1}) EXPECT_EQ(list->Delete(index), E_INVALIDARG) << index;
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"R1", L"WeldGun_A"}));
    EXPECT_EQ(Events(), Seq{});
    // Unlike an insert, a successful Delete fires OnDataChanged. The rows below move up, so the
    // second Delete(1) removes WeldGun_A.
    ASSERT_EQ(list->Delete(1), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"WeldGun_A"}));
    EXPECT_EQ(Events(), (Seq{"OnDataChanged"}));
    ASSERT_EQ(list->Delete(1), S_OK);
    // The count is 1 for one data row and also for the bare input row; IsDataValid tells the two
    // apart.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(DataValid(), 0);
}

TEST_F(RowsTest, FindObjectAnswersTheRowOfEveryDataRow) {
    // Starting at 0, which is neither a data row nor the answer for no match, shows that the call
    // wrote the -1. An object not found is S_OK with -1, not a failure.
    int index = 0;
    EXPECT_EQ(list->FindObject(SceneObject("robot_1").get(), &index), S_OK);
    EXPECT_EQ(index, -1);
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    EXPECT_EQ(list->FindObject(SceneObject("robot_1").get(), &index), S_OK);
    EXPECT_EQ(index, 1);  // the only row of a one-item list
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"WeldGun_A").get()), S_OK);
    EXPECT_EQ(list->FindObject(SceneObject("gun_1").get(), &index), S_OK);
    EXPECT_EQ(index, 2);  // the last data row
    EXPECT_EQ(list->FindObject(SceneObject("gun_2").get(), &index), S_OK);
    EXPECT_EQ(index, -1);
    // A null object counts as not found; only a null result pointer is an error.
    EXPECT_EQ(list->FindObject(nullptr, &index), S_OK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list->FindObject(SceneObject("gun_1").get(), nullptr), E_POINTER);
}

// A validator may accept a name and make no object of it: such rows are no duplicates.
TEST_F(RowsTest, RowsWithoutAnObjectAreNoDuplicates) {
    fw::ObjectPtr<AcceptingValidator> accepting;
    ASSERT_EQ(fw::MakeObject<AcceptingValidator>(accepting), S_OK);
    ASSERT_EQ(list->SetTypeValidator(accepting.get()), S_OK);
    ASSERT_EQ(list->InsertObject(1, SceneObject("robot_1").get()), S_OK);  // named "Item"
    // The validator accepts the name but returns a null object, so rows 2 and 3 share their text
    // with row 1 and have no object to compare. The duplicate test therefore cannot go by text
    // alone, nor treat two missing objects as equal.
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"Item").get()), S_OK);
    ASSERT_EQ(list->InsertString(3, fw::Bstr(L"Item").get()), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Item", L"Item", L"Item"}));
    EXPECT_EQ(ObjectId(1), "robot_1");
    EXPECT_FALSE(HasObject(2));
    EXPECT_FALSE(HasObject(3));

    // Back to the default validator, which knows no "Item".
    ASSERT_EQ(list->SetTypeValidator(nullptr), S_OK);
    // Row 4 is the input row, so an accepted name would raise the count to 4; the refused one
    // leaves the three rows stored earlier.
    ASSERT_EQ(list->InsertString(4, fw::Bstr(L"Item").get()), S_OK);
    EXPECT_EQ(Count(), 3);
}

TEST_F(RowsTest, SelectedObjectsAreThoseOfTheSelectedRows) {
    fw::ComPtr<IMORBComparableCollection> selected;
    ASSERT_EQ(list->GetSelectedObjects(selected.put()), S_OK);  // the input row is current
    long count = -1;
    // With nothing selected the caller still gets a collection, an empty one, rather than null.
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Count(&count), S_OK);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    ASSERT_EQ(list->InsertString(2, fw::Bstr(L"WeldGun_A").get()), S_OK);
    Click(2);
    ASSERT_EQ(list->GetSelectedObjects(selected.put()), S_OK);
    EXPECT_EQ(selected->Count(&count), S_OK);
    ASSERT_EQ(count, 1);
    fw::ComPtr<IMORBComparable> first;
    // The collection counts from 0, while the list's rows count from 1.
    ASSERT_EQ(selected->GetObjAt(0, first.put()), S_OK);
    EXPECT_EQ(IdOf(first.get()), "gun_1");
    EXPECT_EQ(list->GetSelectedObjects(nullptr), E_POINTER);
}

TEST_F(RowsTest, ACollectionThatCannotBeMadeIsReported) {
    ASSERT_EQ(list->InsertString(1, fw::Bstr(L"R1").get()), S_OK);
    // A data row is selected so that there is an object to hand out and the failure can only come
    // from making the collection.
    Click(1);
    ClassUnavailable gone(CLSID_MORBComparableCollection);
    ASSERT_EQ(gone.result, S_OK);
    // As the start value is not null, the last check proves that the failing call cleared the
    // pointer.
    IMORBComparableCollection* selected = reinterpret_cast<IMORBComparableCollection*>(1);
    EXPECT_TRUE(FAILED(list->GetSelectedObjects(&selected)));
    EXPECT_EQ(selected, nullptr);
}

}  // namespace
}  // namespace namelist
