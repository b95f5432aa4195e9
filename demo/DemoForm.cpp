#include "DemoForm.h"

#include <ole2.h>
#include <ocidl.h>

#include "HostSim.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"
#include "tests/common/DialogTemplate.h"

namespace {

constexpr WORD kButtonAtom = 0x0080, kStaticAtom = 0x0082, kListAtom = 0x0083;
constexpr int kNameLabel = 10, kViewerLabel = 11, kViewerList = 12, kPickButton = 13, kLogLabel = 14, kLogPane = 15;
constexpr int kGridItem = 201;  // the name edit's grid window in its dialog
constexpr wchar_t kNameEditClsid[] = L"{8A9AE88E-D136-11D2-9502-00104B1615FE}";

// atl.dll's container: once per process.
struct Atl {
    using CreateControlExFn = HRESULT(WINAPI*)(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID, IUnknown*);
    fw::UniqueModule module{::LoadLibraryW(L"atl.dll")};
    CreateControlExFn createControlEx = nullptr;
    bool ready = false;
    Atl() {
        if (!module) return;
        using InitFn = BOOL(WINAPI*)();
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "AtlAxWinInit")));
        createControlEx = reinterpret_cast<CreateControlExFn>(
            reinterpret_cast<void*>(::GetProcAddress(module.get(), "AtlAxCreateControlEx")));
        ready = init && createControlEx && init();
    }
    static Atl& the() {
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
    m_combos.reset();
    (void)m_events.reset();  // going away: nothing to do on failure
    m_edit.reset();
    if (m_axWindow && ::IsWindow(m_axWindow)) ::DestroyWindow(m_axWindow);
}

HRESULT DemoForm::Create(IHBXApplication* app, std::string& error) {
    DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 380, 210);
    t.Item(kStaticAtom, kNameLabel, SS_LEFT, 7, 9, 50, 10);
    t.Item(kStaticAtom, kViewerLabel, SS_LEFT, 7, 44, 150, 10);
    t.Item(kListAtom, kViewerList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 55, 170, 62);
    t.Item(kButtonAtom, kPickButton, BS_PUSHBUTTON | WS_TABSTOP, 185, 55, 58, 14);
    t.Item(kStaticAtom, kLogLabel, SS_LEFT, 7, 122, 150, 10);
    t.Item(kListAtom, kLogPane, WS_VSCROLL | WS_BORDER | LBS_NOSEL, 7, 133, 236, 70);
    m_form.reset(t.CreateModeless(nullptr, DialogProc, reinterpret_cast<LPARAM>(this)));
    if (!m_form) {
        error = "the form could not be created";
        return E_FAIL;
    }
    const HWND form = m_form.get();
    ::SetWindowTextA(form, "ZQControls demo - name edit over the simulated host");
    ::SetDlgItemTextA(form, kNameLabel, "Object name:");
    ::SetDlgItemTextA(form, kViewerLabel, "Graphic Viewer 1 (simulated): the scene's objects");
    ::SetDlgItemTextA(form, kPickButton, "pick");
    ::SetDlgItemTextA(form, kLogLabel, "Events of the name edit:");
    for (const SceneObject& o : m_objects) {
        const std::string line = o.name + "  (" + o.type + ", " + o.id + ")";
        ::SendDlgItemMessageA(form, kViewerList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    m_font.reset(::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg"));
    for (int item : {kNameLabel, kViewerLabel, kViewerList, kPickButton, kLogLabel, kLogPane})
        ::SendDlgItemMessageA(form, item, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
    m_log = std::make_unique<EventLog>(::GetDlgItem(form, kLogPane), m_logToStdout);

    Atl& atl = Atl::the();
    if (!atl.ready) {
        error = "atl.dll offers no AtlAxWin container";
        return E_FAIL;
    }
    const RECT where = DialogUnits(form, RECT{60, 7, 175, 21});
    m_axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                   where.left, where.top, where.right - where.left, where.bottom - where.top, form,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // First in the tab order, before the viewer list.
    ::SetWindowPos(m_axWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HRESULT hr = atl.createControlEx(kNameEditClsid, m_axWindow, nullptr, m_container.put(), m_control.put(),
                                     IID_NULL, nullptr);
    if (SUCCEEDED(hr)) hr = m_control.query(m_edit);
    if (FAILED(hr)) {
        error = "ZQNameEdit could not be created (is ZQControls.dll registered?)";
        return hr;
    }
    fw::ObjectPtr<NameEditEventSink> sink;
    FW_RETURN_IF_FAILED(fw::MakeObject<NameEditEventSink>(sink, *m_log));
    m_sink = fw::ComPtr<IUnknown>(sink->ControllingUnknown());
    FW_RETURN_IF_FAILED(m_events.Advise(m_control.get(), DIID__IZQNameEditEvents, m_sink.get()));
    FW_RETURN_IF_FAILED(m_edit->setApplication(app));
    // The combos in a column of their own, right of the name edit and the viewer.
    m_combos = std::make_unique<DemoCombos>(form, *m_log);
    return m_combos->Create(app, 255, 7, error);
}

HWND DemoForm::NameEditGrid() const {
    fw::ComPtr<IOleWindow> window;
    HWND dialog = nullptr;
    if (m_control && SUCCEEDED(m_control.query(window))) window->GetWindow(&dialog);
    return dialog ? ::GetDlgItem(dialog, kGridItem) : nullptr;
}

void DemoForm::FocusNameEdit() {
    m_log->Add("> focus the name edit");
    ::SetFocus(NameEditGrid());
}

void DemoForm::Type(const std::string& text) {
    m_log->Add("> type \"" + text + "\"");
    for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    ReportName();
}

void DemoForm::LeaveNameEdit() {
    m_log->Add("> leave the name edit");
    ::SetFocus(::GetDlgItem(m_form.get(), kViewerList));
    ReportName();
}

void DemoForm::PickInViewer(const std::string& id) {
    std::string name = id;
    for (const SceneObject& o : m_objects)
        if (o.id == id) name = o.name;
    m_log->Add("> pick \"" + name + "\" in Graphic Viewer 1");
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
    if (object && SUCCEEDED(object->GetId(id.receive())))
        line += id.ToNarrow();
    else
        line += "(none)";
    m_log->Add(line);
    // The error text under the control, as the user sees it.
    const HWND error = ::FindWindowExA(m_form.get(), nullptr, "HostTextWindow", nullptr);
    if (error && ::IsWindowVisible(error)) {
        std::string shown;
        for (const HostCall& call : hostsimCallLog())
            if (call.op == "CLSQTextWindow::SetText") shown = call.args;
        m_log->Add("  error text under the control: " + shown);
    }
}

void DemoForm::OnPickButton() {
    const LRESULT index = ::SendDlgItemMessageA(m_form.get(), kViewerList, LB_GETCURSEL, 0, 0);
    if (index < 0 || size_t(index) >= m_objects.size()) {
        m_log->Add("> pick: choose an object in the viewer first");
        return;
    }
    PickInViewer(m_objects[size_t(index)].id);
}

INT_PTR CALLBACK DemoForm::DialogProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrA(hwnd, DWLP_USER, lp);
        return TRUE;
    }
    auto* self = reinterpret_cast<DemoForm*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wp) == kPickButton && HIWORD(wp) == BN_CLICKED) {
            fw::GuardedOr(0, [&] { self->OnPickButton(); return 0; });
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        ::PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

void DemoForm::RunMessageLoop(DWORD milliseconds) {
    const UINT_PTR timer = milliseconds ? ::SetTimer(nullptr, 0, milliseconds, nullptr) : 0;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (timer && msg.message == WM_TIMER && msg.wParam == timer) break;
        if (::IsDialogMessageA(m_form.get(), &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (timer) ::KillTimer(nullptr, timer);
}
