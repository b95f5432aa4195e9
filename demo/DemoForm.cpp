/*
 * Builds the demo window, a modeless dialog with a list standing in for the viewer, a pick button
 * and a log pane, and hosts a name edit and a length control in it beside several helper demos.
 * Create must succeed before the other actions, which use the log and the control interfaces it
 * sets up. An action typically logs a "> " line, drives the control and reads its state back, so
 * events appear between the two. The dialog procedure finds its object through the window's user
 * data, and RunMessageLoop serves a person using the form.
 */
#include "DemoForm.h"

#include <ole2.h>
#include <ocidl.h>

#include <cstdio>

#include "HostSim.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"
#include "tests/common/DialogTemplate.h"

namespace {

constexpr WORD kButtonAtom = 0x0080, kStaticAtom = 0x0082, kListAtom = 0x0083;
constexpr int kNameLabel = 10, kViewerLabel = 11, kViewerList = 12, kPickButton = 13, kLogLabel = 14, kLogPane = 15,
              kLengthLabel = 16;
constexpr int kGridItem = 201;  // a control's grid window in its dialog
constexpr wchar_t kNameEditClsid[] = L"{8A9AE88E-D136-11D2-9502-00104B1615FE}";
constexpr wchar_t kGridVec1DClsid[] = L"{3F2BAD91-C4FB-11D2-94FF-00104B1615FE}";

// atl.dll's container: once per process.
struct Atl {
    using CreateControlExFn = HRESULT(WINAPI*)(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID, IUnknown*);
    // Held by the static object, so the library stays loaded while the function pointer and the
    // registered window class are in use.
    fw::UniqueModule module{::LoadLibraryW(L"atl.dll")};
    CreateControlExFn createControlEx = nullptr;
    bool ready = false;
    Atl() {
        if (!module) return;
        using InitFn = BOOL(WINAPI*)();
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "AtlAxWinInit")));
        createControlEx = reinterpret_cast<CreateControlExFn>(
            reinterpret_cast<void*>(::GetProcAddress(module.get(), "AtlAxCreateControlEx")));
        // The order matters: init is called only after both exports are known to exist, and a
        // failed registration leaves `ready` false.
        ready = init && createControlEx && init();
    }
    static Atl& the() {
        // Loading and registration happen on the first call; later calls see the same outcome, a
        // failure included.
        static Atl atl;
        return atl;
    }
};

RECT DialogUnits(HWND dialog, RECT r) {
    ::MapDialogRect(dialog, &r);
    return r;
}

}  // namespace

DemoForm::DemoForm(std::vector<SceneObject> objects, bool logToStdout)
    : m_objects(std::move(objects)), m_logToStdout(logToStdout) {}

DemoForm::~DemoForm() {
    // The helpers go first, while the form and the log they were given still exist: members are
    // destroyed only after this body ends.
    m_combos.reset();
    m_nameList.reset();
    m_multiList.reset();
    m_vector.reset();
    // The typed interfaces are released before the container windows are destroyed below.
    m_edit.reset();
    m_vec.reset();
    for (Placed* placed : {&m_nameEdit, &m_length}) {
        (void)placed->events.reset();  // going away: nothing to do on failure
        if (placed->axWindow && ::IsWindow(placed->axWindow)) ::DestroyWindow(placed->axWindow);
    }
}

// Needs Atl::ready, since the creation function is called without a null test; Create checks it
// beforehand. A failure part way leaves the window in `placed` for the destructor to destroy.
HRESULT DemoForm::Place(const wchar_t* clsid, RECT where, const IID& events, std::string prefix,
                        std::span<const ControlEventSink::Event> names, Placed& placed) {
    const RECT r = DialogUnits(m_form.get(), where);
    placed.axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                        r.left, r.top, r.right - r.left, r.bottom - r.top, m_form.get(), nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    FW_RETURN_IF_FAILED(Atl::the().createControlEx(clsid, placed.axWindow, nullptr, placed.container.put(),
                                                   placed.control.put(), IID_NULL, nullptr));
    fw::ObjectPtr<ControlEventSink> sink;
    FW_RETURN_IF_FAILED(fw::MakeObject<ControlEventSink>(sink, *m_log, events, std::move(prefix), names));
    // `placed` holds a reference of its own to the sink besides the one held by the connection.
    placed.sink = fw::ComPtr<IUnknown>(sink->ControllingUnknown());
    return placed.events.Advise(placed.control.get(), events, placed.sink.get());
}

// Runs in order of dependency: dialog, log, hosted controls, then helper demos. Tab order follows
// the stacking order, so the length window is raised first and the name edit after it, which
// leaves the name edit in front. Errors return at once, and the destructor clears up what was made
// by then.
HRESULT DemoForm::Create(IHBXApplication* app, std::string& error) {
    DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 325);
    t.Item(kStaticAtom, kNameLabel, SS_LEFT, 7, 9, 50, 10);
    t.Item(kStaticAtom, kLengthLabel, SS_LEFT, 7, 27, 52, 10);
    t.Item(kStaticAtom, kViewerLabel, SS_LEFT, 7, 52, 150, 10);
    // The style has no LBS_SORT: the position of a line must remain the object's index in
    // m_objects.
    t.Item(kListAtom, kViewerList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 63, 170, 54);
    t.Item(kButtonAtom, kPickButton, BS_PUSHBUTTON | WS_TABSTOP, 185, 63, 58, 14);
    t.Item(kStaticAtom, kLogLabel, SS_LEFT, 7, 122, 150, 10);
    t.Item(kListAtom, kLogPane, WS_VSCROLL | WS_BORDER | LBS_NOSEL, 7, 133, 486, 70);
    // The object travels as the parameter of WM_INITDIALOG, where DialogProc stores it.
    m_form.reset(t.CreateModeless(nullptr, DialogProc, reinterpret_cast<LPARAM>(this)));
    if (!m_form) {
        error = "the form could not be created";
        return E_FAIL;
    }
    const HWND form = m_form.get();
    ::SetWindowTextA(form, "ZQControls demo - the name controls and a length over the simulated host");
    ::SetDlgItemTextA(form, kNameLabel, "Object name:");
    ::SetDlgItemTextA(form, kLengthLabel, "Length (20-30):");
    ::SetDlgItemTextA(form, kViewerLabel, "Graphic Viewer 1 (simulated): the scene's objects");
    ::SetDlgItemTextA(form, kPickButton, "pick");
    ::SetDlgItemTextA(form, kLogLabel, "Events of the controls:");
    // Lines are added in the order of m_objects, because the selected index is later used directly
    // as an index into it.
    for (const SceneObject& o : m_objects) {
        const std::string line = o.name + "  (" + o.type + ", " + o.id + ")";
        ::SendDlgItemMessageA(form, kViewerList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // A negative height asks for 11 pixels of character height, not of the whole cell.
    m_font.reset(::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg"));
    // The child windows use the font without copying it, so m_font must live as long as they do.
    for (int item : {kNameLabel, kLengthLabel, kViewerLabel, kViewerList, kPickButton, kLogLabel, kLogPane})
        ::SendDlgItemMessageA(form, item, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
    // Needs the pane from the dialog and must exist before the first Place, which passes it to the
    // event sink.
    m_log = std::make_unique<EventLog>(::GetDlgItem(form, kLogPane), m_logToStdout);

    Atl& atl = Atl::the();
    if (!atl.ready) {
        error = "atl.dll offers no AtlAxWin container";
        return E_FAIL;
    }
    // The name edit first in the tab order, then the length, then the viewer list.
    HRESULT hr =
        Place(kNameEditClsid, RECT{60, 7, 175, 21}, DIID__IZQNameEditEvents, "  event ", kNameEditEvents, m_nameEdit);
    // Queried only after a successful Place, so that one test and one message cover both failures.
    if (SUCCEEDED(hr)) hr = m_nameEdit.control.query(m_edit);
    if (FAILED(hr)) {
        error = "ZQNameEdit could not be created (is ZQControls.dll registered?)";
        return hr;
    }
    hr = Place(kGridVec1DClsid, RECT{60, 25, 175, 39}, DIID__IZQGridVec1DEvents, "  length event ", kGridVec1DEvents,
               m_length);
    if (SUCCEEDED(hr)) hr = m_length.control.query(m_vec);
    if (FAILED(hr)) {
        error = "ZQGridVec1D could not be created";
        return hr;
    }
    ::SetWindowPos(m_length.axWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(m_nameEdit.axWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A length of 20 to 30 with two digits.
    FW_RETURN_IF_FAILED(m_vec->initialize(0));
    (void)m_vec->SetDigitsAfterDecPoint(2);  // S_FALSE: taken
    FW_RETURN_IF_FAILED(m_vec->setLowerBound(20));
    // With both bounds set, the control has its 20 to 30 range before the scenario or a user
    // touches it.
    FW_RETURN_IF_FAILED(m_vec->setUpperBound(30));
    FW_RETURN_IF_FAILED(m_edit->setApplication(app));
    // The combos in a column of their own, right of the name edit and the viewer; the name
    // list right of them.
    m_combos = std::make_unique<DemoCombos>(form, *m_log);
    FW_RETURN_IF_FAILED(m_combos->Create(app, 250, 7, error));
    m_nameList = std::make_unique<NameListDemo>(*m_log);
    // The list demos take pixels, so their rectangles are converted here; DemoCombos takes dialog
    // units and converts them itself.
    FW_RETURN_IF_FAILED(m_nameList->Create(form, DialogUnits(form, RECT{375, 7, 493, 117}), app, error));
    // The multi-list across the form under the three-value grid.
    m_multiList = std::make_unique<MultiListDemo>(*m_log);
    FW_RETURN_IF_FAILED(m_multiList->Create(form, DialogUnits(form, RECT{7, 232, 493, 308}), app, error));
    // The three-value grid under the log pane, its buttons under "pick".
    m_vector = std::make_unique<VectorDemo>(*m_log, [this] {
        // Runs when the helper asks, not now, so it sees the selection of that moment. No
        // selection gives -1, which is ruled out before the cast to an unsigned index; the helper
        // then gets an empty id.
        const LRESULT index = ::SendDlgItemMessageA(m_form.get(), kViewerList, LB_GETCURSEL, 0, 0);
        return index >= 0 && size_t(index) < m_objects.size() ? m_objects[size_t(index)].id : std::string();
    });
    return m_vector->Create(form, m_font.get(), app, 210, 185, 81, error);
}

// Null when the control has no window or its dialog no item 201; SetFocus with null would leave
// the thread without a focused window.
HWND DemoForm::GridOf(const Placed& placed) {
    fw::ComPtr<IOleWindow> window;
    HWND dialog = nullptr;
    if (placed.control && SUCCEEDED(placed.control.query(window))) window->GetWindow(&dialog);
    return dialog ? ::GetDlgItem(dialog, kGridItem) : nullptr;
}

void DemoForm::FocusNameEdit() {
    m_log->Add("> focus the name edit");
    ::SetFocus(GridOf(m_nameEdit));
}

void DemoForm::TypeKeys(const std::string& text) {
    // Each character goes to the window focused at that moment and is fully handled before the
    // next. The cast stops characters above 127 from being sign-extended.
    for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Types into the focused window, so FocusNameEdit has to come first; the report reads the name
// edit in either case.
void DemoForm::Type(const std::string& text) {
    m_log->Add("> type \"" + text + "\"");
    TypeKeys(text);
    ReportName();
}

// Moving the focus to the list makes the control handle the loss of focus before SetFocus returns,
// so the report shows the result of leaving.
void DemoForm::LeaveNameEdit() {
    m_log->Add("> leave the name edit");
    ::SetFocus(::GetDlgItem(m_form.get(), kViewerList));
    ReportName();
}

void DemoForm::PickInViewer(const std::string& id) {
    // Falls back to the id when no scene object has it.
    std::string name = id;
    for (const SceneObject& o : m_objects)
        if (o.id == id) name = o.name;
    m_log->Add("> pick \"" + name + "\" in Graphic Viewer 1");
    // False means that no control was waiting; the report then shows the name edit's unchanged
    // state beside that note.
    if (!hostsimPick(ApiId(id.c_str()))) m_log->Add("  (nobody waits for a pick)");
    ReportName();
}

// The name and object the control holds, as the host form reads them back.
void DemoForm::ReportName() {
    fw::Bstr text;
    fw::ComPtr<ITApiObj> object;
    if (FAILED(m_edit->getString(text.receive())) || FAILED(m_edit->get(object.put()))) {
        m_log->Add("  the name edit does not answer");
        return;
    }
    std::string line = "  name \"" + text.ToNarrow() + "\", object ";
    fw::Bstr id;
    // An object whose id cannot be read is reported like no object.
    if (object && SUCCEEDED(object->GetId(id.receive()))) line += id.ToNarrow();
    else line += "(none)";
    m_log->Add(line);
    ReportShownMessage(m_nameEdit.axWindow);
}

void DemoForm::ReportShownMessage(HWND control) {
    // The text window lies under its control, in the form.
    RECT c{};
    ::GetWindowRect(control, &c);
    // Passing the previous window as the starting point makes FindWindowEx go on to the next
    // sibling of that class, until it returns null.
    for (HWND w = ::FindWindowExA(m_form.get(), nullptr, "HostTextWindow", nullptr); w;
         w = ::FindWindowExA(m_form.get(), w, "HostTextWindow", nullptr)) {
        RECT t{};
        ::GetWindowRect(w, &t);
        // Both rectangles are in screen coordinates, so their left edges can be compared directly.
        // Hidden text windows are skipped, because only a text on display is reported.
        if (!::IsWindowVisible(w) || t.left != c.left) continue;
        std::string shown;
        // The text comes from the simulated host's call log; later SetText entries overwrite
        // earlier ones, so the last one remains.
        for (const HostCall& call : hostsimCallLog())
            if (call.op == "CLSQTextWindow::SetText") shown = call.args;
        m_log->Add("  text under the control: " + shown);
    }
}

// The result of setVal is not examined; the value read back shows what the control made of it. The
// log line drops decimals, so 25.7 is announced as 25.
void DemoForm::SetLength(double value) {
    m_log->Add("> set the length to " + std::to_string(int(value)));
    (void)m_vec->setVal(value);
    ReportLength();
}

void DemoForm::FocusLength() {
    m_log->Add("> focus the length");
    ::SetFocus(GridOf(m_length));
}

void DemoForm::TypeLength(const std::string& text) {
    // Selecting from 0 to -1 covers the whole text, so the first character typed replaces the old
    // value instead of adding to it.
    m_log->Add("> type \"" + text + "\" into the length");
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    TypeKeys(text);
    ReportLength();
}

// As with the name edit, the focus change is complete before the value is read.
void DemoForm::LeaveLength() {
    m_log->Add("> leave the length");
    ::SetFocus(::GetDlgItem(m_form.get(), kViewerList));
    ReportLength();
}

void DemoForm::ClickLengthArrow(bool up) {
    m_log->Add(up ? "> click the length's up arrow" : "> click the length's down arrow");
    const HWND grid = GridOf(m_length);
    RECT r{};
    ::GetClientRect(grid, &r);
    // The points lie just inside the right edge. In a client area of 100 by 20 the up arrow is hit
    // at (97, 3) and the down arrow at (97, 16), each three rows from the outermost one, since
    // `bottom` itself is outside the area.
    const LPARAM at = MAKELPARAM(r.right - 3, up ? r.top + 3 : r.bottom - 4);
    ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(grid, WM_LBUTTONUP, 0, at);
    ReportLength();
}

// The value the control holds, as the host form reads it back.
void DemoForm::ReportLength() {
    double value = 0;
    if (FAILED(m_vec->getVal(&value))) {
        m_log->Add("  the length does not answer");
        return;
    }
    char text[64];
    // Four significant digits: 20.456 is logged as 20.46.
    std::snprintf(text, sizeof text, "  getVal %.4g", value);
    m_log->Add(text);
    ReportShownMessage(m_length.axWindow);
}

void DemoForm::OnPickButton() {
    const LRESULT index = ::SendDlgItemMessageA(m_form.get(), kViewerList, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 without a selection, so the sign is tested before the index is cast to
    // unsigned.
    if (index < 0 || size_t(index) >= m_objects.size()) {
        m_log->Add("> pick: choose an object in the viewer first");
        return;
    }
    PickInViewer(m_objects[size_t(index)].id);
}

INT_PTR CALLBACK DemoForm::DialogProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrA(hwnd, DWLP_USER, lp);
        // TRUE lets the dialog manager set the initial focus itself.
        return TRUE;
    }
    auto* self = reinterpret_cast<DemoForm*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    // Messages can arrive before WM_INITDIALOG has stored the object; they get default handling.
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // The three-value demo sees commands first, but m_vector is null until late in Create. The
        // guards keep exceptions from passing through the window procedure into the system; a
        // failure here falls back to false, and the pick button is tested next.
        if (self->m_vector && fw::GuardedOr(false, [&] { return self->m_vector->OnCommand(wp); })) return TRUE;
        if (LOWORD(wp) == kPickButton && HIWORD(wp) == BN_CLICKED) {
            fw::GuardedOr(0, [&] {
                self->OnPickButton();
                return 0;
            });
            return TRUE;
        }
        return FALSE;
    // Ends the message loop without destroying the window, which stays until the DemoForm object
    // goes away.
    case WM_CLOSE: ::PostQuitMessage(0); return TRUE;
    default: return FALSE;
    }
}

// With 0 milliseconds no timer is set and the loop runs until the form is closed; otherwise it
// ends at whichever comes first.
void DemoForm::RunMessageLoop(DWORD milliseconds) {
    // A timer without a window gets a new id from the system and posts WM_TIMER to this thread.
    // Comparing that id in the loop tells it apart from timers the controls may use.
    const UINT_PTR timer = milliseconds ? ::SetTimer(nullptr, 0, milliseconds, nullptr) : 0;
    MSG msg;
    // GetMessage returns 0 for WM_QUIT and -1 on an error; both end the loop.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (timer && msg.message == WM_TIMER && msg.wParam == timer) break;
        // Handles Tab and the other dialog keys. A message it accepts has already been dispatched,
        // so it must not be dispatched a second time.
        if (::IsDialogMessageA(m_form.get(), &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Also needed when the form was closed before the time ran out.
    if (timer) ::KillTimer(nullptr, timer);
}
