/*
 * Runs the grid window outside its control and turns what it reports into text that a test can
 * compare. MultiListWndTest wires three parts together: the grid calls FakeOwner for services and
 * notifications, and FakeOwner asks SceneValidator whether an object is acceptable. Helpers such
 * as Append, Click and Type push input into the grid, whose callbacks arrive in FakeOwner and end
 * as strings in its events. Init has to run before a test touches cells, because SetUp creates the
 * grid without columns. Grid rows and columns count from 1 behind a header, while logged ones
 * count from 0.
 */
#pragma once
// The multi-list's grid window on a real window, owned by a fake control that records the
// notifications as the control's events (0-based rows and columns), against the simulated
// host's weld-cell scene. The list description comes from the registered DLL; the grid's
// strings and bitmaps from the DLL loaded as data. Cells are driven as a user does: clicks
// on their rectangles, characters into the window with the focus, keys down and up.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Module.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "gridkit/GXKit.h"
#include "host/HostTestScene.h"
#include "common/CellColours.h"
#include "multilist/CZQMultiListWnd.h"
#include "multilist/CZQMultiListWndOwner.h"
#include "validators/ComparableToApiId.h"

namespace multilist {

using Seq = std::vector<std::string>;

// An id the host cannot resolve gives an empty pointer, not a test failure, so a misspelt id
// travels on as null.
inline fw::ComPtr<IMORBComparable> SceneObject(const char* id) {
    ITApiObj* raw = nullptr;
    if (!ApiId2ITApiObj(ApiId(id), raw)) return {};
    // attach takes over the reference the host handed out without adding another, so it is
    // released when this function returns.
    const auto reference = fw::ComPtr<ITApiObj>::attach(raw);
    return fw::ComPtr<IMORBComparable>(reference.get());
}

// A null object and one without an id both read "(none)", so a row that lost its object still has
// an entry in Rows().
inline std::string IdOf(IMORBComparable* object) {
    ApiId id;
    return object && zq::ComparableToApiId(object, id) ? id.id() : std::string("(none)");
}

// Names are the scene's private names; objects and names map onto each other through the
// host. Ids in `refused` are rejected with the text "refused <name>".
class SceneValidator : public fw::ObjectRoot, public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQTypeValidator>>;
    // Holds ids such as "gun_1", never display names; ValidateName therefore translates the name
    // before it looks here.
    std::set<std::string> refused;

    // A refusal is still S_OK: the answer is in *valid, and *error is written only when that is 0.
    // A name that matches no scene object is refused in the same way as one listed in `refused`.
    STDMETHODIMP ValidateName(BSTR name, long* valid, BSTR* error) override {
        ApiId id;
        const std::string text = fw::NarrowFromBstr(name);
        *valid = REPrivateName::setForExistObj(text, id) && !refused.count(id.id());
        // release() gives the string up to the caller, who has to free it.
        if (!*valid) *error = fw::Bstr::FromNarrow("refused " + text).release();
        return S_OK;
    }
    STDMETHODIMP ValidateObject(IMORBComparable* object, long* valid, BSTR* error) override {
        const std::string id = IdOf(object);
        *valid = object && !refused.count(id);
        // The text carries the id here, not the display name; a null object gives "refused
        // (none)".
        if (!*valid) *error = fw::Bstr::FromNarrow("refused " + id).release();
        return S_OK;
    }
    // Does not consult `refused`: it only looks the name up. A refusal takes effect through the
    // two Validate methods, so a caller has to ask them first.
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** object) override {
        ApiId id;
        *object = nullptr;
        if (!REPrivateName::setForExistObj(fw::NarrowFromBstr(name), id)) return E_FAIL;
        *object = SceneObject(id.id().c_str()).detach();
        // The name can resolve to an id for which SceneObject finds nothing; the caller then gets
        // null together with E_FAIL.
        return *object ? S_OK : E_FAIL;
    }
    STDMETHODIMP CreateValidName(IMORBComparable* object, BSTR* name) override {
        ApiId id;
        std::string text;
        if (!object || !zq::ComparableToApiId(object, id) || !apiObjGetDisplayName(id, text)) return E_FAIL;
        *name = fw::Bstr::FromNarrow(text).release();
        return S_OK;
    }
};

// The control's side: its services as a test sets them, its events as a log.
class FakeOwner : public CZQMultiListWndOwner {
public:
    // Left empty, it makes ValidateAndNameObject turn down every object.
    fw::ComPtr<IZQTypeValidator> validator;
    bool disabled = false;
    // When false, GetPickFieldColor returns false and leaves the caller's colour as it was.
    bool pickColour = true;
    COLORREF pick = RGB(255, 255, 160);
    // Kept apart from errorShown: a new text does not show itself, and hiding it does not clear
    // it.
    std::string errorText;
    bool errorShown = false;
    HWND window = nullptr;
    Seq events;
    // Runs after an event is logged: a sink that changes the list.
    std::function<void(const std::string&)> onEvent;

    fw::ComPtr<IZQTypeValidator> GetValidator() override { return validator; }
    bool IsDisabled() const override { return disabled; }
    HRESULT GetWindowEnabled(long* enabled) override {
        *enabled = disabled ? 0 : 1;
        return S_OK;
    }
    // Accepts an object only if there is a validator, it finds the object valid and it can name
    // it; `name` is untouched otherwise. The refusal text stays in the local `error` and never
    // reaches errorText.
    bool ValidateAndNameObject(IMORBComparable* object, std::string& name) override {
        long valid = 0;
        fw::Bstr error, text;
        if (!validator || FAILED(validator->ValidateObject(object, &valid, error.receive())) || !valid ||
            FAILED(validator->CreateValidName(object, text.receive())))
            return false;
        name = text.ToNarrow();
        return true;
    }
    bool GetPickFieldColor(COLORREF& colour) override {
        if (pickColour) colour = pick;
        return pickColour;
    }
    void SetErrorText(const std::string& text) override { errorText = text; }
    void ShowErrorText(bool show) override { errorShown = show; }
    HWND GetControlWindow() const override { return window; }

    void OnDataChanged(ROWCOL row, ROWCOL col) override { Log("DataChanged", {Api(row), Api(col)}); }
    void OnObjectInserted(ROWCOL row, IMORBComparable* object) override {
        Log("InsertObject", {Api(row)}, IdOf(object));
    }
    void OnObjectRemoved(ROWCOL row, IMORBComparable* object) override {
        Log("DeleteObject", {Api(row)}, IdOf(object));
    }
    void OnRowDeleting(ROWCOL row) override;
    void OnDoubleClick(ROWCOL row, ROWCOL col) override { Log("DoubleClick", {Api(row), Api(col)}); }
    void OnSelectionChanged(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) override {
        Log("SelectionChanged", {Api(top), Api(left), Api(bottom), Api(right)});
    }
    void OnObjectCellModified(ROWCOL row, ROWCOL col) override;
    void OnGridButtonDown() override { Log("setFocus", {}); }
    void FireNewRow() override { Log("NewRow", {}); }
    void FireInsertRow() override { Log("InsertRow", {}); }
    void FireRowHasBeenDeleted(long row) override { Log("RowHasBeenDeleted", {row}); }
    void FireProcessKeys(UINT message, UINT ch, UINT, UINT) override { Log("ProcessKeys", {long(message), long(ch)}); }

    // Not owned. OnRowDeleting and OnObjectCellModified use it without a null check, so it has to
    // be set before a row is deleted or an object cell edited.
    CZQMultiListWnd* grid = nullptr;

    // The log without key reports and selection changes, which every click and key adds.
    Seq Main() const {
        // rfind with position 0 matches only at the start of the string, so "ProcessKeys(256,65)"
        // is dropped whatever its arguments; "setFocus" is logged without any and is compared
        // whole.
        Seq main;
        for (const auto& e : events)
            if (e.rfind("ProcessKeys", 0) != 0 && e.rfind("SelectionChanged", 0) != 0 && e != "setFocus")
                main.push_back(e);
        return main;
    }
    // Compares the whole text, arguments included, with no space after a comma:
    // "DataChanged(0,1)".
    bool Has(const std::string& event) const {
        for (const auto& e : events)
            if (e == event) return true;
        return false;
    }

private:
    // Converts to signed before subtracting, so grid row 3 is logged as 2 and the header row 0 as
    // -1, not as a huge number.
    static long Api(ROWCOL i) { return long(i) - 1; }
    // Log("InsertObject", {2}, "gun_1") becomes "InsertObject(2,gun_1)"; with neither arguments
    // nor object the bare name is stored, as in "NewRow".
    void Log(const char* name, std::initializer_list<long> args, const std::string& object = {}) {
        std::string e = std::string(name) + "(";
        bool first = true;
        for (long a : args) {
            e += (first ? "" : ",") + std::to_string(a);
            first = false;
        }
        if (!object.empty()) e += (first ? "" : ",") + object;
        e += ")";
        if (args.size() == 0 && object.empty()) e = name;
        events.push_back(e);
        // The event is stored first, so whatever the sink provokes is logged after its cause. The
        // sink receives the local string, which stays valid even if it clears or grows the log.
        if (onEvent) onEvent(e);
    }
};

// As the control does: DeleteRow, then DeleteObject for the row's object.
inline void FakeOwner::OnRowDeleting(ROWCOL row) {
    // The row must still be in the grid at this point. Its object is read only after the sink for
    // DeleteRow has run, and a row without an object logs DeleteRow alone.
    Log("DeleteRow", {Api(row)});
    if (const auto object = grid->GetRowObject(row)) Log("DeleteObject", {Api(row)}, IdOf(object.get()));
}

// As the control does for the object column: the row loses its object, the text is checked.
inline void FakeOwner::OnObjectCellModified(ROWCOL row, ROWCOL col) {
    if (col != grid->GetObjectColumn()) return;
    // The local pointer keeps the object alive while the grid drops it. Since the row is left
    // without an object, the next keystroke in the same cell logs no second DeleteObject.
    if (const auto object = grid->GetRowObject(row)) {
        Log("DeleteObject", {Api(row)}, IdOf(object.get()));
        grid->RemoveObjectId(object.get());
        grid->SetRowObjectAttribute(row, nullptr);
    }
    std::string text, error;
    grid->GetTextValue(row, col, text);
    // Empty text skips the validator and counts as valid, so clearing a refused name ends in
    // TypeValid.
    if (text.empty() || grid->ValidateName(text, error)) {
        grid->HighlightObjectCell(row);
        Log("TypeValid", {Api(row), Api(col)});
    } else {
        grid->SetRowValid(row, false);
        errorText = error;
        grid->MarkObjectCellInvalid(row);
        Log("TypeInvalid", {Api(row), Api(col)});
    }
}

// One column of a description.
struct Column {
    tColumnType type;
    const char* title;
    // Description passes -1 on to SetWidth as it is when a test gives no width.
    long width = -1;
    int bitmapTitle = -1;  // >= 0: a bitmap title
};

// The library's resources, from ZQControls.dll loaded as data.
inline HINSTANCE LibraryResources() {
    // Loaded once for the whole process and never freed, so resources taken from it outlive the
    // single test. ZQ_DLL overrides the path. A failed load is remembered as null and not tried
    // again.
    static HMODULE module = [] {
        const char* path = std::getenv("ZQ_DLL");
        return ::LoadLibraryExW(fw::ToWide(path ? path : "ZQControls.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }();
    return module;
}

class MultiListWndTest : public WeldCell {
protected:
    static constexpr int kControlWidth = 400, kControlHeight = 240;

    static void SetUpTestSuite() {
        ::OleInitialize(nullptr);
        // Has to precede the first grid, which takes its strings and bitmaps from this module.
        fw::SetModuleInstance(LibraryResources());
    }

    void SetUp() override {
        WeldCell::SetUp();
        // The suite's setup passes on whatever the load returned; a missing library is caught
        // here, before a grid needs it.
        ASSERT_TRUE(LibraryResources());
        ASSERT_TRUE(GXInit(::GetModuleHandleA(nullptr)));
        ASSERT_EQ(fw::MakeObject<SceneValidator>(validator), S_OK);
        // Both pointers lead to one object: the fixture's keeps the concrete type, so a test can
        // fill `refused`, and the owner's serves the grid.
        owner.validator = fw::ComPtr<IZQTypeValidator>(validator.get());
        // A host form (a dialog window) with the control and a button after it.
        top = ::CreateWindowExA(0, "#32770", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 520, 360,
                                nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(top);
        // The control: a child window of exact size, whose client area the grid fills.
        owner.window =
            ::CreateWindowExA(WS_EX_CONTROLPARENT, "STATIC", "control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
                              kControlWidth, kControlHeight, top, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(owner.window);
        // Created after the control, it follows it in the window order that dialog navigation
        // uses, so a Tab out of the list has somewhere to go.
        button = ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 260, 80, 24, top, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        grid = std::make_unique<CZQMultiListWnd>(&owner);
        // Set before Create, so a callback raised while the window is being made already finds the
        // grid.
        owner.grid = grid.get();
        ASSERT_TRUE(
            grid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{0, 0, 100, 100}, owner.window, 201));
        grid->InitializeGrid();
    }
    void TearDown() override {
        // The grid goes first, while its parent window and the owner it points to still exist.
        grid.reset();
        ::DestroyWindow(top);
        hostsimClearFailures();
    }

    // The usual list: object, note, bitmap, check box, coordinate, static.
    static std::vector<Column> AllKinds() {
        return {{TEXT_COLUMN, "Object"}, {TEXT_COLUMN, "Note", 60},    {BITMAP_COLUMN, "B"},
                {CHECKBOX_COLUMN, "C"},  {COORDINATE_COLUMN, "X", 70}, {STATIC_COLUMN, "S", 50}};
    }
    // Uses EXPECT because gtest's ASSERT cannot appear in a function that returns a value.
    fw::ComPtr<IZQMultiListDescription> Description(const std::vector<Column>& columns, long selection) {
        fw::ComPtr<IZQColumnParamsCollection> collection;
        EXPECT_EQ(::CoCreateInstance(CLSID_ZQColumnParamsCollection, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IZQColumnParamsCollection, collection.put_void()),
                  S_OK);
        for (const Column& c : columns) {
            fw::ComPtr<IZQColumnParams> params;
            EXPECT_EQ(::CoCreateInstance(CLSID_ZQColumnParams, nullptr, CLSCTX_INPROC_SERVER, IID_IZQColumnParams,
                                         params.put_void()),
                      S_OK);
            params->SetParams(fw::Bstr::FromNarrow(c.title).get(), c.type);
            params->SetWidth(c.width);
            // 0 is a usable bitmap index, so only negative values mean a text title.
            if (c.bitmapTitle >= 0) params->SetBitmapTitle(c.bitmapTitle);
            collection->AddObj(params.get());
        }
        fw::ComPtr<IZQMultiListDescription> description;
        EXPECT_EQ(::CoCreateInstance(CLSID_ZQMultiListDescription, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IZQMultiListDescription, description.put_void()),
                  S_OK);
        description->Set(collection.get(), selection);
        return description;
    }
    // A failing ASSERT leaves only this helper; the calling test carries on with a grid that has
    // no columns.
    void Init(const std::vector<Column>& columns = AllKinds(), long selection = 0) {
        ASSERT_TRUE(grid->Init(Description(columns, selection).get()));
    }

    fw::ComPtr<IMORBComparableCollection> Collection(std::initializer_list<const char*> ids) {
        fw::ComPtr<IMORBComparableCollection> objects;
        EXPECT_EQ(::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IMORBComparableCollection, objects.put_void()),
                  S_OK);
        for (const char* id : ids) objects->AddObj(SceneObject(id).get());
        return objects;
    }
    bool Append(std::initializer_list<const char*> ids) { return grid->AppendObjects(Collection(ids).get()); }

    // The ids of the object rows, top to bottom.
    Seq Rows() {
        Seq rows;
        // Starts below the header and stops before the last row, the line for new entries: with
        // two objects the count is 3 and rows 1 and 2 are read.
        for (ROWCOL row = 1; row < grid->GetRowCount(); ++row) rows.push_back(IdOf(grid->GetRowObject(row).get()));
        return rows;
    }
    std::string Text(ROWCOL row, ROWCOL col) {
        std::string text;
        EXPECT_TRUE(grid->GetTextValue(row, col, text));
        return text;
    }
    COLORREF Interior(ROWCOL row, ROWCOL col) {
        CGXStyle style;
        grid->ComposeStyleRowCol(row, col, &style);
        return style.GetInterior().GetColor();
    }
    static std::pair<ROWCOL, ROWCOL> At(ROWCOL row, ROWCOL col) { return {row, col}; }
    // Without a current cell the result is {0, 0}, which no data cell can have.
    std::pair<ROWCOL, ROWCOL> Current() {
        ROWCOL row = 0, col = 0;
        if (!grid->GetCurrentCell(row, col)) return {0, 0};
        return {row, col};
    }

    POINT CellPoint(ROWCOL row, ROWCOL col) {
        // Scrolls first, because a cell outside the view has no rectangle that could be clicked.
        grid->ScrollCellInView(row, col);
        const RECT r = grid->CalcRectFromRowColExEx(row, col);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // SendMessage returns only after the grid has handled the message, so the events are logged
    // when this returns. `keys` takes MK_SHIFT or MK_CONTROL and goes with both messages;
    // MK_LBUTTON is absent from the second, as the button is up by then.
    void Click(ROWCOL row, ROWCOL col, WPARAM keys = 0) {
        const POINT p = CellPoint(row, col);
        ::SendMessageA(grid->GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
        ::SendMessageA(grid->GridWnd(), WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
    }
    void ClickAt(POINT p) {
        ::SendMessageA(grid->GridWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::SendMessageA(grid->GridWnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    // Characters typed into the window that has the focus (the grid or the cell's editor).
    void Type(const std::string& text) {
        // Asks for the focus anew for each character, since the first may open an editor that
        // takes it. The cast keeps a character above 127 from being sign-extended: 0xB0 stays
        // 0xB0.
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void KeyDown(UINT vk) { ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1); }
    // Bits 30 and 31 say that the key was down and is now released; the low 1 is the repeat count.
    void KeyUp(UINT vk) { ::SendMessageA(::GetFocus(), WM_KEYUP, vk, 0xC0000001); }
    void Key(UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
    }
    // The grid current at (row, col) with the focus, no editor open, the log emptied.
    void Focus(ROWCOL row, ROWCOL col) {
        ::SetFocus(grid->GridWnd());
        // Moving the current cell may itself log events and open an editor, so the editor is
        // closed next and the log emptied last.
        grid->SetCurrentCell(row, col, GX_SCROLLINVIEW | GX_SMART);
        if (grid->IsActiveCurrentCell()) grid->GetCurrentCellControl()->SetActive(FALSE);
        owner.events.clear();
    }

    fw::ModuleState m_resources;  // the library's resources for this test
    fw::ObjectPtr<SceneValidator> validator;
    FakeOwner owner;
    HWND top = nullptr;
    HWND button = nullptr;
    // Declared after the owner, so it is destroyed before it even if TearDown never ran.
    std::unique_ptr<CZQMultiListWnd> grid;
};

}  // namespace multilist
