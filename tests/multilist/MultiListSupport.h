/*
 * Gives the multi-list tests a fixture with the control already placed, plus builders for its
 * input and readers for its state. SetUp prepares the scene and the application object, then
 * Create places the control, finds its dialog and grid and connects the recorder. The list has no
 * columns from here until a test calls InitEveryKind or Init. After that a test appends objects or
 * sends keys, then compares the cells, the object ids and the recorded events.
 */
#pragma once
// The multi-list in a real container (atl.dll's AtlAxWin) against the simulated host: the
// control comes from the registry and the DLL's class factory; its events reach the kit's
// recording sink, objects by their host ids. Cells are driven as a user does: clicks,
// characters into the editor, keys to the window with the focus.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "AxHost.h"
#include "../nameedit/NameEditSupport.h"
#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/TextConv.h"
#include "framework/Variant.h"
#include "../host/HostTestScene.h"
#include "multilist/IZQMultiListEx.h"
#include "support/RecordingSink.h"

namespace multilist {

inline constexpr wchar_t kMultiListClsid[] = L"{22FF78E1-42A3-429C-89B8-F482DC36FE38}";
inline constexpr int kGridItem = 201;
// The grid kit's default heights, of the title row and of every other row.
inline constexpr int kHeaderHeight = 20, kRowHeight = 20;

// Has a name of its own because Events() filters this event out of the log.
inline constexpr DISPID kProcessKeys = 14;
// Maps the dispatch id of each event to the name it gets in the log, the text that tests compare
// against, as in "DataChanged(0, 1)".
inline constexpr zqtest::EventName kEvents[] = {
    {1, "setFocus"},
    {2, "Pick"},
    {3, "DataChanged"},
    {4, "TypeValid"},
    {5, "TypeInvalid"},
    {6, "DeleteRow"},
    {7, "SelectionChanged"},
    {8, "DoubleClick"},
    {9, "InsertObject"},
    {10, "DeleteObject"},
    {11, "NewRow"},
    {12, "InsertRow"},
    {13, "RowHasBeenDeleted"},
    {kProcessKeys, "ProcessKeys"},
};

using Seq = std::vector<std::string>;
using nameedit::ClassUnavailable;
using nameedit::IdOf;
using nameedit::LastErrorText;
using nameedit::WindowOf;

// Host objects read as their ids in the event texts.
inline std::string ArgumentText(const VARIANT& v) {
    // An object whose id comes back empty is written as "object"; a null object pointer and other
    // types take the default text.
    if (v.vt == VT_UNKNOWN && v.punkVal) {
        const std::string id = IdOf(v.punkVal);
        return id.empty() ? "object" : id;
    }
    return zqtest::DefaultArgumentText(v);
}

// An id that the host can't resolve gives an empty pointer, which callers then pass on as a null
// object.
inline fw::ComPtr<IMORBComparable> SceneObject(const char* id) {
    ITApiObj* raw = nullptr;
    if (!ApiId2ITApiObj(ApiId(id), raw)) return {};
    // The lookup hands out a reference in raw; attach takes it over without adding one, so it is
    // released when this function returns.
    const auto reference = fw::ComPtr<ITApiObj>::attach(raw);
    return fw::ComPtr<IMORBComparable>(reference.get());
}

inline fw::ComPtr<IMORBComparableCollection> Collection(std::initializer_list<const char*> ids) {
    fw::ComPtr<IMORBComparableCollection> collection;
    if (FAILED(::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IMORBComparableCollection, collection.put_void())))
        return {};
    // The temporary from SceneObject lives until the end of the statement, so the pointer is valid
    // throughout the AddObj call.
    for (const char* id : ids) (void)collection->AddObj(SceneObject(id).get());
    return collection;
}

inline std::vector<std::string> IdsOf(IMORBComparableCollection* collection) {
    std::vector<std::string> ids;
    LONG count = 0;
    if (!collection || FAILED(collection->Count(&count))) return ids;
    for (LONG i = 0; i < count; ++i) {
        fw::ComPtr<IMORBComparable> item;
        // Items that can't be read are skipped, so the result may be shorter than the collection's
        // own count.
        if (SUCCEEDED(collection->GetObjAt(i, item.put()))) ids.push_back(IdOf(item.get()));
    }
    return ids;
}

struct Column {
    const wchar_t* title;
    tColumnType type;
    // The same value a new column reports before any width is set, so leaving it out of a Column
    // keeps the default.
    long width = -1;
};

// A description of the columns, the object column `selection`.
inline fw::ComPtr<IZQMultiListDescription> Description(std::initializer_list<Column> columns, long selection) {
    fw::ComPtr<IZQMultiListDescription> description;
    fw::ComPtr<IZQColumnParamsCollection> collection;
    if (FAILED(::CoCreateInstance(CLSID_ZQMultiListDescription, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IZQMultiListDescription, description.put_void())) ||
        FAILED(::CoCreateInstance(CLSID_ZQColumnParamsCollection, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IZQColumnParamsCollection, collection.put_void())))
        return {};
    // Columns are added in list order, and that order gives them the column numbers used in cell
    // calls and in `selection`.
    for (const Column& column : columns) {
        fw::ComPtr<IZQColumnParams> params;
        if (FAILED(::CoCreateInstance(CLSID_ZQColumnParams, nullptr, CLSCTX_INPROC_SERVER, IID_IZQColumnParams,
                                      params.put_void())))
            return {};
        (void)params->SetParams(fw::Bstr(column.title).get(), column.type);
        (void)params->SetWidth(column.width);
        (void)collection->AddObj(params.get());
    }
    if (FAILED(description->Set(collection.get(), selection))) return {};
    return description;
}

// The columns of every kind: object (text), bitmap, check box, coordinate, static.
enum : long { kObjectCol = 0, kBitmapCol = 1, kCheckCol = 2, kCoordCol = 3, kStaticCol = 4 };
// The order has to match the column enum above, and the final 0 is kObjectCol. Only the last two
// columns have a width of their own, 60.
inline fw::ComPtr<IZQMultiListDescription> EveryKind() {
    return Description({{L"Object", TEXT_COLUMN},
                        {L"B", BITMAP_COLUMN},
                        {L"On", CHECKBOX_COLUMN},
                        {L"X", COORDINATE_COLUMN, 60},
                        {L"Note", STATIC_COLUMN, 60}},
                       0);
}

// A multi-list in a frame of its own, events recorded, on the weld-cell scene.
class MultiListTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }

    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        Create();
    }
    void TearDown() override {
        // The test's pointer goes before the container that hosts the control. A test may already
        // have reset both itself, and repeating it here does nothing more.
        list.reset();
        host.reset();
    }
    // The order matters: the dialog is known only once the control is placed, and the grid is
    // looked up inside that dialog. The recorder is connected last, so events fired during
    // creation are not in the log.
    void Create() {
        host =
            std::make_unique<AxHost>(kMultiListClsid, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 360, 220});
        ASSERT_EQ(host->created, S_OK);
        ASSERT_EQ(host->control->QueryInterface(IID_IZQMultiList, list.put_void()), S_OK);
        dialog = WindowOf(host->control.get());
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, DIID__IZQMultiListEvents, kEvents, ArgumentText),
                  S_OK);
        ASSERT_EQ(recorder->Advise(host->control.get()), S_OK);
    }
    void InitEveryKind() { ASSERT_EQ(list->Init(EveryKind().get()), S_OK); }

    long Count() {
        long count = -1;
        EXPECT_EQ(list->GetItemsCount(&count), S_OK);
        return count;
    }
    std::string ObjectId(long row) {
        fw::ComPtr<IMORBComparable> object;
        long rc = -1;
        // rc is not checked: a row without an object shows up as whatever IdOf gives for the
        // returned pointer.
        EXPECT_EQ(list->GetObject(row, object.put(), &rc), S_OK);
        return IdOf(object.get());
    }
    std::vector<std::string> ObjectIds() {
        std::vector<std::string> ids;
        // Each pass asks for the count again and reads one row, so the ids come in row order, with
        // one string per counted row.
        for (long row = 0; row < Count(); ++row) ids.push_back(ObjectId(row));
        return ids;
    }
    long Append(const char* id) {
        long rc = -1;
        EXPECT_EQ(list->AppendObject(SceneObject(id).get(), &rc), S_OK);
        return rc;
    }
    // Returns an empty string for an empty cell and also when rc is 0 or the value is not a
    // string, so L"" alone doesn't tell these cases apart.
    std::wstring Text(long row, long col) {
        fw::Variant value;
        long rc = 0;
        EXPECT_EQ(list->GetValue(row, col, value.receive(), &rc), S_OK);
        const VARIANT& v = value.get();
        return rc && v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal) : std::wstring();
    }
    // The C++ callers' slot past the type library, on the same table of functions.
    fw::ComPtr<IZQMultiListEx> Ex() { return fw::ComPtr<IZQMultiListEx>(static_cast<IZQMultiListEx*>(list.get())); }

    // Characters typed into the window that has the focus (the grid or the cell's editor).
    void Type(const std::string& text) {
        // The focus is read again for every character, because the first one may open the cell's
        // editor, which then takes the rest. The cast keeps characters above 0x7F from being
        // sign-extended into a wrong key code.
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void Key(UINT vk) {
        ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1);
        ::SendMessageA(::GetFocus(), WM_KEYUP, vk, 0xC0000001);
    }
    HWND ErrorWindow() const {
        // Climbs from the dialog's parent to the top window and returns the first HostTextWindow
        // that is a direct child of one of them, or null if there is none.
        for (HWND w = ::GetParent(dialog); w; w = ::GetParent(w))
            if (HWND text = ::FindWindowExA(w, nullptr, "HostTextWindow", nullptr)) return text;
        return nullptr;
    }
    // The window may exist while hidden, so finding it is not enough: an error counts as shown
    // only while it is visible.
    bool ErrorShown() const { return ErrorWindow() && ::IsWindowVisible(ErrorWindow()); }
    std::vector<std::string> Events() const { return recorder->LogWithout(kProcessKeys); }
    void ClearEvents() { recorder->Clear(); }

    fw::ComPtr<IHBXApplication> app;
    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQMultiList> list;
    // Plain handles that this fixture never destroys; they are valid only while host keeps the
    // control alive.
    HWND dialog = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

}  // namespace multilist
