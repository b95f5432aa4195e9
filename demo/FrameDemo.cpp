/*
 * Places a frame edit and a frame combo on the form, then drives them with window messages and
 * interface calls, logging what they hold after the steps. Create has to succeed first, because
 * the steps use the interface pointers and the dialog handle that it fills in. A step logs its own
 * line before it acts, so the events the controls fire meanwhile land between that line and the
 * report that follows. Typed text goes to whichever window has the focus, so the order of the
 * steps matters.
 */
#include "FrameDemo.h"

#include <ole2.h>

#include <cstdio>

#include "HostSim.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"
#include "tests/support/MenuAnswer.h"
#include "tests/support/PressButton.h"
#include "tests/support/PumpMessages.h"

namespace {

constexpr wchar_t kFrameEditClsid[] = L"{10306269-0FB4-11D4-A4B7-00104B17FDD6}";
constexpr wchar_t kFrameComboClsid[] = L"{DB53B25B-A8B9-11D3-A492-00104B17FDD6}";
constexpr int kEditGrid = 209, kEditToggle = 212, kEditOptions = 222;
constexpr int kLocatorGrid = 214;
constexpr int kThreePointsItem = 2;  // of the frame-creation menu

// Id 6 has a null name, which makes ControlEventSink write it as a key message from its arguments.
// One table serves both controls.
const ControlEventSink::Event kFrameEvents[8] = {
    {1, "ValidFrame"}, {2, "InvalidFrame"}, {3, "KillFocus"},  {4, "setFocus"},
    {5, "Picked"},     {6, nullptr},        {7, "ListChoice"}, {8, "FrameHandlerDialogClosed"}};

// The rectangle is taken by value, so the conversion to pixels leaves the caller's dialog units
// alone. The scale comes from the dialog's font.
RECT DialogUnits(HWND dialog, RECT r) {
    ::MapDialogRect(dialog, &r);
    return r;
}

// Returns null when the class cannot be created, so callers test the pointer before they use it.
fw::ComPtr<IZQFrame> MakeFrame(const CLSID& clsid) {
    fw::ComPtr<IZQFrame> frame;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, frame.put_void()))) frame.reset();
    return frame;
}

// Walks the top-level windows of the standard dialog class and takes the first visible one that
// has a child with the grid's id; a message box shares the class but lacks that child. Returns
// null when no such dialog is open, which callers also use as the test for "is it open".
HWND LocatorDialog() {
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"#32770", nullptr))
        if (::GetDlgItem(w, kLocatorGrid) && ::IsWindowVisible(w)) return w;
    return nullptr;
}

void TypeKeys(const std::string& text) {
    // The focus is read again for each character, since a key may move it, for example when a cell
    // opens an editor. The cast to unsigned char keeps bytes above 127 from being sign-extended:
    // 0xB5 stays 0xB5 instead of becoming a huge WPARAM.
    for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

}  // namespace

// Teardown runs from the outside in: the typed interfaces go first, then the event connection
// while the control still exists, then the control, and its window last. IsWindow covers the case
// where the form has already been destroyed and has taken its child windows with it.
FrameDemo::~FrameDemo() {
    m_frameEdit.reset();
    m_frameCombo.reset();
    for (Placed* placed : {&m_edit, &m_combo}) {
        (void)placed->events.reset();  // going away: nothing to do on failure
        placed->control.reset();
        if (placed->axWindow && ::IsWindow(placed->axWindow)) ::DestroyWindow(placed->axWindow);
    }
}

// The label takes 10 dialog units and the control 14, starting 11 below the label's top. With y =
// 50 the label covers 50 to 60 and the control 61 to 75; Create puts the next pair 28 lower, at
// 78, which leaves a gap of 3.
HRESULT FrameDemo::Place(Placed& placed, const wchar_t* clsid, const IID& events, const wchar_t* label, int x, int y) {
    const RECT text = DialogUnits(m_form, RECT{x, y, x + 120, y + 10});
    const HWND caption = ::CreateWindowExW(0, L"STATIC", label, WS_CHILD | WS_VISIBLE | SS_LEFT, text.left, text.top,
                                           text.right - text.left, text.bottom - text.top, m_form, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(caption, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    // AtlAxWin makes the control its window text names.
    const RECT where = DialogUnits(m_form, RECT{x, y + 11, x + 115, y + 25});
    placed.axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", clsid, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                        where.left, where.top, where.right - where.left, where.bottom - where.top,
                                        m_form, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    using GetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
    // The function is looked up at run time in an atl.dll that is already loaded; GetModuleHandleW
    // does not load it.
    const auto getControl = reinterpret_cast<GetControlFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"atl.dll"), "AtlAxGetControl")));
    FW_RETURN_HR_IF_NULL(E_FAIL, placed.axWindow);
    FW_RETURN_HR_IF_NULL(E_NOTIMPL, getControl);
    FW_RETURN_IF_FAILED(getControl(placed.axWindow, placed.control.put()));
    fw::ComPtr<IOleWindow> window;
    // Placement goes on without IOleWindow, but then dialog stays null and the steps that look up
    // child windows by id have nothing to work on.
    if (SUCCEEDED(placed.control.query(window))) (void)window->GetWindow(&placed.dialog);
    fw::ObjectPtr<ControlEventSink> sink;
    // The sink keeps a reference to m_log, so the log has to outlive the connection. The two
    // leading spaces in the prefix set events apart from the "> " step lines.
    FW_RETURN_IF_FAILED(fw::MakeObject<ControlEventSink>(sink, m_log, events,
                                                         std::string("  ") + placed.name + " event ", kFrameEvents));
    placed.sink = fw::ComPtr<IUnknown>(sink->ControllingUnknown());
    return placed.events.Advise(placed.control.get(), events, placed.sink.get());
}

HRESULT FrameDemo::Create(HWND form, HFONT font, IHBXApplication* app, int x, int y, std::string& error) {
    m_form = form;
    m_font = font;
    // Each step runs only if hr is still a success, so the first failure skips the rest and one
    // test reports it. Failures further down return their HRESULT and leave error as it was.
    HRESULT hr = Place(m_edit, kFrameEditClsid, DIID__IZQFrameEditEvents, L"Frame (frame edit):", x, y);
    if (SUCCEEDED(hr)) hr = m_edit.control.query(m_frameEdit);
    if (SUCCEEDED(hr))
        hr = Place(m_combo, kFrameComboClsid, DIID__IZQFrameComboEvents, L"Frame (frame combo):", x, y + 28);
    if (SUCCEEDED(hr)) hr = m_combo.control.query(m_frameCombo);
    if (FAILED(hr)) {
        error = "the frame controls could not be created";
        return hr;
    }
    FW_RETURN_IF_FAILED(m_frameEdit->setApplication(app));  // advanced pick: the options button shows

    // Two named frames: a free locator frame and the table frame's own.
    const fw::ComPtr<IZQFrame> locator = MakeFrame(CLSID_CoZQLocatorFrame);
    const fw::ComPtr<IZQFrame> table = MakeFrame(CLSID_CoZQSelfFrame);
    FW_RETURN_HR_IF_NULL(E_FAIL, locator);
    FW_RETURN_HR_IF_NULL(E_FAIL, table);
    // The 16 values are a 4x4 matrix row by row, with the position in elements 3, 7 and 11: here
    // no rotation and the point (500, 0, 1000).
    CARRAY at{1, 0, 0, 500, 0, 1, 0, 0, 0, 0, 1, 1000, 0, 0, 0, 1};
    FW_RETURN_IF_FAILED(locator.try_query<IZQFrameLocator>()->SetLocator(at));
    ITApiObj* raw = nullptr;
    if (!ApiId2ITApiObj(ApiId("frame_table"), raw)) return E_FAIL;
    // attach takes over the pointer that the conversion handed out, so it is released on each way
    // out of Create.
    const auto tableObject = fw::ComPtr<ITApiObj>::attach(raw);
    FW_RETURN_IF_FAILED(table.try_query<IZQFrameObject>()->SetObject(tableObject.get()));
    FW_RETURN_IF_FAILED(m_frameCombo->AddFrame(fw::Bstr(L"Above the robot").get(), locator.get()));
    FW_RETURN_IF_FAILED(m_frameCombo->AddFrame(fw::Bstr(L"TableFrame").get(), table.get()));
    return m_frameCombo->setApplication(app);
}

// Works for either control, as both offer getString and GetFrame. A successful call with a null
// frame is logged as "(none)", which keeps "no frame" apart from a frame whose values cannot be
// read.
template <class Control>
void FrameDemo::Report(const Placed& placed, Control* control) {
    fw::Bstr text;
    fw::ComPtr<IZQFrame> frame;
    if (FAILED(control->getString(text.receive())) || FAILED(control->GetFrame(frame.put()))) {
        m_log.Add("  the " + std::string(placed.name) + " does not answer");
        return;
    }
    std::string line = "  " + std::string(placed.name) + " \"" + text.ToNarrow() + "\", frame ";
    CARRAY values{};
    if (!frame) line += "(none)";
    else if (FAILED(frame->GetFrame(&values))) line += "(cannot be read)";
    else {
        for (int i = 0; i < 16; ++i) {
            char number[32];
            // Magnitudes below 1e-9 print as 0, so rounding noise such as -1e-17, or a negative
            // zero, does not make the log differ. Four significant digits are kept: 1234.56 prints
            // as 1235.
            std::snprintf(number, sizeof number, "%s%.4g", i ? " " : "[", std::abs(values[i]) < 1e-9 ? 0.0 : values[i]);
            line += number;
        }
        line += "]";
    }
    m_log.Add(line);
}

void FrameDemo::ReportEdit() { Report(m_edit, m_frameEdit.get()); }

void FrameDemo::ReportCombo() { Report(m_combo, m_frameCombo.get()); }

void FrameDemo::FocusEdit() {
    m_log.Add("> focus the frame edit");
    ::SetFocus(::GetDlgItem(m_edit.dialog, kEditGrid));
}

// Selecting everything first makes the new text replace the old; without it "Nowhere" typed after
// "R1" would be added to it. The text field must already have the focus, so FocusEdit comes first.
void FrameDemo::Type(const std::string& text) {
    m_log.Add("> type \"" + text + "\" into the frame edit");
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    TypeKeys(text);
    ReportEdit();
}

void FrameDemo::OpenLocatorDialog() {
    m_log.Add("> press the frame edit's locator toggle");
    // The toggle is set to checked before the press is simulated, so it already has its pressed-in
    // state when the press is handled.
    const HWND toggle = ::GetDlgItem(m_edit.dialog, kEditToggle);
    ::SendMessageW(toggle, BM_SETCHECK, BST_CHECKED, 0);
    zqtest::PressButton(m_edit.dialog, kEditToggle);
    if (!LocatorDialog()) m_log.Add("  no locator dialog opened");
    ReportEdit();
}

void FrameDemo::TypeIntoLocator(const std::string& text) {
    m_log.Add("> type \"" + text + "\" into X of the locator dialog");
    const HWND values = ::GetDlgItem(LocatorDialog(), kLocatorGrid);
    RECT r{};
    ::GetClientRect(values, &r);
    // The point is the centre of the first of three equal columns in the upper of two equal rows:
    // a client area of 180 by 40 gives (30, 10). The messages after it are those of a real double
    // click, and the typing then goes to the window that has the focus.
    const LPARAM at = MAKELPARAM(r.right / 6, r.bottom / 4);
    ::SendMessageA(values, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(values, WM_LBUTTONUP, 0, at);
    ::SendMessageA(values, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageA(values, WM_LBUTTONUP, 0, at);
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    TypeKeys(text);
    ReportEdit();
}

void FrameDemo::ShowLocatorDialog() {
    FocusEdit();
    Type("R1");
    OpenLocatorDialog();
}

void FrameDemo::RunScenario() {
    FocusEdit();
    Type("R1");
    Type("Nowhere");
    m_log.Add("> pick point (810, -190, 800) on \"part_1\" in Graphic Viewer 1");
    // The pick succeeds only while something is waiting for one, so a false result shows that the
    // edit was not in picking mode.
    if (!hostsimPickPoint(ApiId("part_1"), QFVec3D{810, -190, 800})) m_log.Add("  (nobody waits for a pick)");
    ReportEdit();

    OpenLocatorDialog();
    // OpenLocatorDialog has already logged a dialog that failed to open, so these steps are simply
    // left out.
    if (LocatorDialog()) {
        TypeIntoLocator("25");
        m_log.Add("> press OK in the locator dialog");
        zqtest::PressButton(LocatorDialog(), IDOK);
        // Handles messages still queued after the press, so the report shows the settled state.
        zqtest::PumpMessages();
        ReportEdit();
    }

    // The log takes text in the ANSI code page, hence the bytes written as escapes.
    m_log.Add("> choose \"3 \xB5\xE3\xB6\xA8\xD7\xF8\xB1\xEA\xCF\xB5\" from the frame edit's options menu");
    {
        // The answer must be in place before the press, because a popup menu runs its own message
        // loop and holds the press up until something is chosen. The block limits the answer's
        // life to this one menu.
        zqtest::MenuAnswer answer(kThreePointsItem);
        zqtest::PressButton(m_edit.dialog, kEditOptions);
        if (!zqtest::MenuAnswer::Answered()) m_log.Add("  the menu did not open");
    }
    ReportEdit();
    m_log.Add("> the host's frame handler approves a frame at (100, 200, 300)");
    const fw::ComPtr<IZQFrame> made = MakeFrame(CLSID_CoZQLocatorFrame);
    // Same matrix layout as in Create: elements 3, 7 and 11 hold 100, 200 and 300.
    CARRAY at{1, 0, 0, 100, 0, 1, 0, 200, 0, 0, 1, 300, 0, 0, 0, 1};
    if (made && SUCCEEDED(made.try_query<IZQFrameLocator>()->SetLocator(at)) && hostsimApproveFrameHandler(made.get()))
        ReportEdit();
    else m_log.Add("  no frame handler runs");
    m_log.Add("> the host's frame handler is cancelled");
    if (!hostsimCancelFrameHandler()) m_log.Add("  no frame handler runs");
    ReportEdit();
    if (FAILED(m_frameEdit->restoreSelection())) m_log.Add("  picking did not end");

    m_log.Add("> select \"TableFrame\" in the frame combo");
    // Starting at -1 means that a call which succeeds without setting rc still counts as "not
    // found".
    int rc = -1;
    if (FAILED(m_frameCombo->SelectString(-1, fw::Bstr(L"TableFrame").get(), &rc)) || rc < 0)
        m_log.Add("  the entry is not there");
    ReportCombo();
    m_log.Add("> type \"R1\" into the frame combo");
    (void)m_frameCombo->setString(fw::Bstr(L"R1").get());
    ReportCombo();
}
