/*
 * Hosts a multi-list with five columns in an ATL container window and plays clicks, keys and picks
 * against it, logging its events and reading the rows back. Create places the control, connects
 * the sink and then hands over the column description; RunScenario relies on all of that. Clicks
 * are aimed at pixels that CellCentre works out from the column widths, so the description and
 * that calculation have to change together. Row numbers in the scenario depend on which rows
 * earlier steps added or removed.
 */
#include "MultiListDemo.h"

#include <ole2.h>

#include <iterator>
#include <vector>

#include "AxPlacement.h"
#include "HostSim.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"

namespace {

constexpr wchar_t kMultiListClsid[] = L"{22FF78E1-42A3-429C-89B8-F482DC36FE38}";
constexpr int kRowHeight = 20;  // the grid kit's default, the header row's too
// The values are column indexes, so their order must match the order of the MakeColumn calls in
// Create and of the widths in CellCentre.
enum : long { kObjectCol, kBitmapCol, kCheckCol, kCoordCol, kNoteCol };
// The columns right of the object column, in pixels: two fixed ones, then two explicit ones.
constexpr int kFixedWidth = 19, kCoordWidth = 70, kNoteWidth = 90;

struct EventName {
    DISPID id;
    const char* name;
};
constexpr EventName kEvents[] = {
    {1, "setFocus"},           {2, "Pick"},          {3, "DataChanged"},      {4, "TypeValid"},
    {5, "TypeInvalid"},        {6, "DeleteRow"},     {7, "SelectionChanged"}, {8, "DoubleClick"},
    {9, "InsertObject"},       {10, "DeleteObject"}, {11, "NewRow"},          {12, "InsertRow"},
    {13, "RowHasBeenDeleted"},
};
// Has no entry in kEvents because Invoke drops it before the names are searched.
constexpr DISPID kProcessKeys = 14;

// Falls back to "object" for null, for an object without ITApiObj and for one whose id cannot be
// had, so callers can always append the result.
std::string ObjectName(IUnknown* object) {
    fw::ComPtr<ITApiObj> reference;
    ApiId id;
    if (!object || FAILED(object->QueryInterface(IID_ITApiObj, reference.put_void())) ||
        !ITApiObj2ApiId(reference.get(), id))
        return "object";
    return id.id();
}

// The list's events (_IZQMultiListEvents) in the log with their rows and objects; its key
// messages are left out.
class MultiListEventSink : public ControlEventSink {
public:
    // The base gets an empty prefix and no names because Invoke is replaced here; what is still
    // used from it is the answer to the event interface's IID. Its log reference is private, so
    // this class keeps its own.
    explicit MultiListEventSink(EventLog& log) : ControlEventSink(log, DIID__IZQMultiListEvents, "", {}), m_log(log) {}
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        return fw::Guarded([&]() -> HRESULT {
            if (id == kProcessKeys) return S_OK;
            std::string line = "  multi-list: ";
            const EventName* name = nullptr;
            for (const EventName& e : kEvents)
                if (e.id == id) name = &e;
            line += name ? name->name : "dispid " + std::to_string(id);
            // The arguments come last first.
            for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
                const VARIANT& v = params->rgvarg[i];
                // The highest index is the first argument and opens the bracket, index 0 closes
                // it. Two arguments, 2 and an object named R1, give "(2, R1)"; an event without
                // arguments gets no brackets at all.
                line += i + 1 == params->cArgs ? "(" : ", ";
                // Longs are written as numbers and objects by name; another type shows as "?" so
                // the argument's place stays visible.
                line += v.vt == VT_I4 ? std::to_string(v.lVal) : v.vt == VT_UNKNOWN ? ObjectName(v.punkVal) : "?";
                if (i == 0) line += ")";
            }
            m_log.Add(line);
            return S_OK;
        });
    }

private:
    EventLog& m_log;
};

// Create passes -1 where it sets no width of its own. When made is given, it receives the same
// params object that was added, which Create needs to set the bitmap title.
HRESULT MakeColumn(IZQColumnParamsCollection* columns, const wchar_t* title, tColumnType type, long width,
                   fw::ComPtr<IZQColumnParams>* made = nullptr) {
    fw::ComPtr<IZQColumnParams> params;
    FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_ZQColumnParams, nullptr, CLSCTX_INPROC_SERVER, IID_IZQColumnParams,
                                           params.put_void()));
    FW_RETURN_IF_FAILED(params->SetParams(fw::Bstr(title).get(), type));
    FW_RETURN_IF_FAILED(params->SetWidth(width));
    FW_RETURN_IF_FAILED(columns->AddObj(params.get()));
    if (made) *made = params;
    return S_OK;
}

}  // namespace

MultiListDemo::~MultiListDemo() {
    (void)m_events.reset();  // going away: nothing to do on failure
    // The events are disconnected while the control is still alive; only then is the list released
    // and the window destroyed. IsWindow covers a form that has already destroyed its children.
    m_list.reset();
    if (m_axWindow && ::IsWindow(m_axWindow)) ::DestroyWindow(m_axWindow);
}

HRESULT MultiListDemo::Create(HWND form, const RECT& where, IHBXApplication* app, std::string& error) {
    m_app = app;
    AxPlacement placed;
    HRESULT hr = PlaceInAtlAxWin(form, where, kMultiListClsid, placed);
    // The handles are stored before hr is tested, so the destructor can still remove a window left
    // by a placement that failed halfway.
    m_axWindow = placed.axWindow;
    m_grid = placed.grid;
    const fw::ComPtr<IUnknown> control = placed.control;
    if (SUCCEEDED(hr)) hr = control.query(m_list);
    if (FAILED(hr)) {
        error = "ZQMultiList could not be created (is ZQControls.dll registered?)";
        return hr;
    }
    fw::ObjectPtr<MultiListEventSink> sink;
    FW_RETURN_IF_FAILED(fw::MakeObject<MultiListEventSink>(sink, m_log));
    m_sink = fw::ComPtr<IUnknown>(sink->ControllingUnknown());
    // The sink is connected before the application and the description are set, so events fired by
    // those calls are logged too.
    FW_RETURN_IF_FAILED(m_events.Advise(control.get(), DIID__IZQMultiListEvents, m_sink.get()));
    FW_RETURN_IF_FAILED(m_list->setApplication(app));

    // One column of each kind; the bitmap column shows a bitmap title.
    fw::ComPtr<IZQMultiListDescription> description;
    FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_ZQMultiListDescription, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IZQMultiListDescription, description.put_void()));
    fw::ComPtr<IZQColumnParamsCollection> columns;
    long selection = 0;
    FW_RETURN_IF_FAILED(description->get(columns.put(), &selection));
    fw::ComPtr<IZQColumnParams> bitmapColumn;
    FW_RETURN_IF_FAILED(MakeColumn(columns.get(), L"Object", TEXT_COLUMN, -1));
    FW_RETURN_IF_FAILED(MakeColumn(columns.get(), L"", BITMAP_COLUMN, -1, &bitmapColumn));
    FW_RETURN_IF_FAILED(bitmapColumn->SetBitmapTitle(2));
    FW_RETURN_IF_FAILED(MakeColumn(columns.get(), L"On", CHECKBOX_COLUMN, -1));
    FW_RETURN_IF_FAILED(MakeColumn(columns.get(), L"X (mm)", COORDINATE_COLUMN, kCoordWidth));
    FW_RETURN_IF_FAILED(MakeColumn(columns.get(), L"Note", STATIC_COLUMN, kNoteWidth));
    // The collection obtained from the description is filled and then set back, together with the
    // object column in the place where get returned the selection.
    FW_RETURN_IF_FAILED(description->Set(columns.get(), kObjectCol));
    if (FAILED(hr = m_list->Init(description.get()))) error = "the multi-list refused its description";
    return hr;
}

POINT MultiListDemo::CellCentre(long row, long col) const {
    // The list's layout: the object column takes what the control's width leaves after the
    // other columns, a grid line after each column and the vertical scroll bar.
    RECT client{};
    ::GetClientRect(::GetParent(m_grid), &client);
    // The object column counts as 0 here because its width is what remains once the others are
    // subtracted.
    const int widths[] = {0, kFixedWidth, kFixedWidth, kCoordWidth, kNoteWidth};
    int others = 0;
    for (int width : widths) others += width;
    const int columns = static_cast<int>(std::size(widths));
    int left = 0;
    // With a client width of 400 and a scroll bar of 17, the object column gets 400 - 5 - 17 - 3 -
    // 198 - 1 = 176 pixels.
    int width = client.right - columns - ::GetSystemMetrics(SM_CXVSCROLL) - 3 - others - 1;
    // Each pass steps over the column before it and its grid line. For kCheckCol in that example,
    // left goes 0, 177, 197 and the width ends at 19, so x is 197 + 9 = 206. For the object column
    // the loop does not run. In y the header row comes first: row 1 gives 20 + 20 + 10 = 50.
    for (long c = kBitmapCol; c <= col; ++c) {
        left += width + 1;
        width = widths[c];
    }
    return POINT{left + width / 2, kRowHeight + int(row) * kRowHeight + kRowHeight / 2};
}

// The messages are sent, not posted, so the list has handled the click when this returns and its
// events follow the step's line in the log.
void MultiListDemo::Click(long row, long col, const std::string& what) {
    m_log.Add("> click " + what);
    const POINT at = CellCentre(row, col);
    ::SendMessageA(m_grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessageA(m_grid, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void MultiListDemo::Type(const std::string& text) {
    m_log.Add("> type \"" + text + "\" into the multi-list");
    // The focus is looked up for each character because the first one may open a cell editor that
    // takes it. The cast stops bytes above 127 from being sign-extended.
    for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Key-up carries 0xC0000001: a repeat count of 1 plus bits 30 and 31, which mark a key that was
// down and is now released. The focus is read again for it, since the key-down may have moved it.
void MultiListDemo::Key(UINT vk, const char* name) {
    m_log.Add(std::string("> press ") + name);
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1);
    ::SendMessageA(::GetFocus(), WM_KEYUP, vk, 0xC0000001);
}

// The rows as the host form reads them back: object, check box, coordinate.
void MultiListDemo::ReportRows() {
    long count = 0;
    if (FAILED(m_list->GetItemsCount(&count))) return;
    std::string line = "  multi-list rows:";
    for (long row = 0; row < count; ++row) {
        fw::ComPtr<IMORBComparable> object;
        long rc = 0;
        // A row counts as having an object only if the call succeeds and rc is not 0; otherwise it
        // shows as "-", so the rows still line up with their indexes.
        line += " " + (SUCCEEDED(m_list->GetObject(row, object.put(), &rc)) && rc ? ObjectName(object.get()) : "-");
        VARIANT checked;
        ::VariantInit(&checked);
        // A row whose check value is missing or not a long gets no box, which keeps it apart from
        // an unchecked one.
        if (SUCCEEDED(m_list->GetValue(row, kCheckCol, &checked, &rc)) && rc && checked.vt == VT_I4)
            line += checked.lVal ? " [x]" : " [ ]";
        ::VariantClear(&checked);
    }
    m_log.Add(line);
}

void MultiListDemo::ReportHostSelection() {
    std::vector<ApiId> ids;
    std::string line = "  host selection:";
    if (CApSelWrapper::the().getCurrentSelection(m_app, ids))
        for (const ApiId& id : ids) line += " " + id.id();
    m_log.Add(line);
}

void MultiListDemo::RunScenario(bool forScreenshot) {
    m_log.Add("> the form lists R1 and WeldGun_A in the multi-list");
    fw::ComPtr<IMORBComparableCollection> objects;
    if (SUCCEEDED(::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IMORBComparableCollection, objects.put_void()))) {
        for (const char* id : {"robot_1", "gun_1"}) {
            ITApiObj* raw = nullptr;
            // An id the host does not know is skipped, and the rest are still listed.
            if (!ApiId2ITApiObj(ApiId(id), raw)) continue;
            const auto reference = fw::ComPtr<ITApiObj>::attach(raw);
            const fw::ComPtr<IMORBComparable> object(reference.get());
            (void)objects->AddObj(object.get());
        }
        if (FAILED(m_list->AppendObjects(objects.get()))) m_log.Add("  nothing was appended");
    }
    long rc = 0;
    (void)m_list->SetBitmapValue(0, kBitmapCol, 1, &rc);
    (void)m_list->SetBitmapValue(1, kBitmapCol, 3, &rc);
    (void)m_list->SetTextValue(0, kNoteCol, fw::Bstr(L"robot").get(), &rc);
    (void)m_list->SetTextValue(1, kNoteCol, fw::Bstr(L"servo gun").get(), &rc);
    (void)m_list->SetCellToolTip(0, kObjectCol, fw::Bstr(L"R1: the cell's robot").get());
    (void)m_list->EnableColumn(kNoteCol, 0);

    // The two appended objects take rows 0 and 1, so the line for new entries is row 2. Once
    // WeldGun_B is entered it occupies that row, and the later click on row 2 followed by Delete
    // is aimed at it.
    Click(2, kObjectCol, "the new-row line of the multi-list");
    Type("WeldGun_B");
    Key(VK_RETURN, "Enter");
    Type("R1");  // listed already: refused with the list's own text
    std::string shown;
    // The whole call log is walked and the last match wins, so this is the most recent text set,
    // or empty if none was.
    for (const HostCall& call : hostsimCallLog())
        if (call.op == "CLSQTextWindow::SetText") shown = call.args;
    m_log.Add("  error text under the multi-list: " + shown);
    Key(VK_ESCAPE, "Escape");
    Click(1, kCheckCol, "the check box of row 1");
    ReportRows();
    Click(2, kObjectCol, "row 2 of the multi-list");
    Key(VK_DELETE, "Delete");
    ReportRows();
    m_log.Add("> pick \"Bracket_L\" in Graphic Viewer 1");
    // setFocus comes first because the pick only succeeds while something is waiting for it.
    if (FAILED(m_list->setFocus()) || !hostsimPick(ApiId("part_1"))) m_log.Add("  (nobody waits for a pick)");
    ReportRows();
    m_log.Add("> the form clears the list's selection and mirrors it into the host's");
    // Passing an empty collection clears the selection. This is done before mirroring is switched
    // on, and the host's selection is read after the two clicks.
    fw::ComPtr<IMORBComparableCollection> none;
    if (SUCCEEDED(::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IMORBComparableCollection, none.put_void())))
        (void)m_list->SetSelectedObjects(none.get());
    (void)m_list->SetChangeGeneralSelection(1);
    Click(0, kCoordCol, "row 0 of the multi-list");
    Click(1, kCoordCol, "row 1 of the multi-list");
    ReportHostSelection();
    if (FAILED(m_list->restoreSelection())) m_log.Add("  picking did not end");
    if (!forScreenshot) return;
    // The pointer over the object cell of row 0: its tooltip shows while the form runs.
    const POINT cell = CellCentre(0, kObjectCol);
    // Two forms of the same point are needed: screen coordinates to move the real pointer, and the
    // grid's own client coordinates for the mouse message.
    POINT at = cell;
    ::ClientToScreen(m_grid, &at);
    ::SetCursorPos(at.x, at.y);
    ::SendMessageA(m_grid, WM_MOUSEMOVE, 0, MAKELPARAM(cell.x, cell.y));
}
