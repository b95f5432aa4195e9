/*
 * Puts two combo controls on the form, connects an event sink to each and plays a scripted user
 * session against them. Create has to succeed before RunScenario, which works through the combo
 * interfaces obtained there. Keys go to whichever window has the focus, so each typing step
 * depends on the focus step before it. Actions, events and read-back values share one log, where
 * "> " marks an action and indented lines show what followed from it.
 */
#include "DemoCombos.h"

#include <ole2.h>
#include <ocidl.h>

#include <span>

#include "HostSim.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"

namespace {

constexpr WORD kStaticAtom = 0x0082;
constexpr int kGridItem = 201;        // the name combo's grid window in its dialog
constexpr int kInnerComboItem = 224;  // the operation-name combo's inner name combo
constexpr wchar_t kNameComboClsid[] = L"{1959D115-D084-11D2-9501-00104B1615FE}";
constexpr wchar_t kOpNameComboClsid[] = L"{9360A7EC-0EDE-432E-BDB2-5BC2D5E92ACF}";

struct EventName {
    DISPID id;
    const char* name;
};
// An id missing from this table, such as 5, is logged by number as "dispid 5".
constexpr EventName kComboEvents[] = {{1, "KillFocus"}, {2, "TypeValid"}, {3, "TypeInvalid"}, {4, "SelectedChange"},
                                      {6, "setFocus"},  {7, "Pick"},      {8, "ProcessKeys"}};

// The sink of one control's _IZQNameComboEvents, writing each event to the log under the
// control's name.
class ComboEventSink : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    ComboEventSink(EventLog& log, std::string control) : m_log(log), m_control(std::move(control)) {}
    // The connection point asks for the event interface by its own id. A dispinterface has the
    // layout of IDispatch, so the same pointer can answer, with a reference added for the caller.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IZQNameComboEvents) return E_NOINTERFACE;
        AddRef();
        *ppv = static_cast<IDispatch*>(this);
        return S_OK;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, count);
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Events arrive with their numeric ids, so the sink needs no lookup by name.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return fw::Guarded([&]() -> HRESULT {
            std::string name = "dispid " + std::to_string(id);
            for (const EventName& e : kComboEvents)
                if (e.id == id) name = e.name;
            m_log.Add("  " + m_control + " event " + name);
            return S_OK;
        });
    }

private:
    // Held by reference: the log must outlive the sink, which the control's connection can keep
    // alive.
    EventLog& m_log;
    std::string m_control;
};

// MapDialogRect scales by the dialog's font and works only on a dialog window, so `dialog` has to
// be one.
RECT DialogUnits(HWND dialog, RECT r) {
    ::MapDialogRect(dialog, &r);
    return r;
}

fw::ComPtr<ITApiObj> ObjectOf(const char* id) {
    ITApiObj* reference = nullptr;
    if (!ApiId2ITApiObj(ApiId(id), reference)) return {};
    // Takes over the reference handed out by the conversion instead of adding another. An id that
    // cannot be converted gives an empty pointer.
    return fw::ComPtr<ITApiObj>::attach(reference);
}

}  // namespace

// Events are disconnected before the window is destroyed, so that a control being torn down does
// not report to the sink. The form may already have destroyed its child windows, hence the
// IsWindow test.
DemoCombos::~DemoCombos() {
    for (Placed* placed : {&m_name, &m_operation}) {
        (void)placed->events.reset();  // going away: nothing to do on failure
        if (placed->axWindow && ::IsWindow(placed->axWindow)) ::DestroyWindow(placed->axWindow);
    }
}

// Stacks a label and its control: with y = 7 the label spans 7 to 17 and the control 18 to 32, in
// dialog units.
HRESULT DemoCombos::Place(Placed& placed, const wchar_t* clsid, const char* label, int x, int y, std::string& error) {
    const RECT text = DialogUnits(m_form, RECT{x, y, x + 120, y + 10});
    const HWND caption = ::CreateWindowExA(0, "STATIC", label, WS_CHILD | WS_VISIBLE | SS_LEFT, text.left, text.top,
                                           text.right - text.left, text.bottom - text.top, m_form, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageA(caption, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    const RECT where = DialogUnits(m_form, RECT{x, y + 11, x + 115, y + 25});
    // The empty window text makes a container without a control. The control is created by a
    // separate call below, which returns its own error code and the container's interface too.
    placed.axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                        where.left, where.top, where.right - where.left, where.bottom - where.top,
                                        m_form, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    using CreateControlExFn = HRESULT(WINAPI*)(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID, IUnknown*);
    // Relies on atl.dll being loaded and the AtlAxWin class being registered before this runs; a
    // missing export ends in E_NOTIMPL.
    const auto create = reinterpret_cast<CreateControlExFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"atl.dll"), "AtlAxCreateControlEx")));
    // IID_NULL and the null sink leave events unconnected here; Advise connects them at the end.
    HRESULT hr = create ? create(clsid, placed.axWindow, nullptr, placed.container.put(), placed.control.put(),
                                 IID_NULL, nullptr)
                        : E_NOTIMPL;
    if (FAILED(hr)) {
        error = std::string("the ") + placed.name + " could not be created (is ZQControls.dll registered?)";
        return hr;
    }
    fw::ObjectPtr<ComboEventSink> sink;
    FW_RETURN_IF_FAILED(fw::MakeObject<ComboEventSink>(sink, m_log, placed.name));
    // The connection takes its own reference, which keeps the sink alive after the local pointer
    // goes. The connection is stored in `placed` so the destructor can end it.
    return placed.events.Advise(placed.control.get(), DIID__IZQNameComboEvents, static_cast<IDispatch*>(sink.get()));
}

HRESULT DemoCombos::Create(IHBXApplication* app, int x, int y, std::string& error) {
    FW_RETURN_IF_FAILED(Place(m_name, kNameComboClsid, "Weld gun (name combo):", x, y, error));
    // The first combo ends at y + 25, so an offset of 37 leaves 12 units before the second label.
    FW_RETURN_IF_FAILED(Place(m_operation, kOpNameComboClsid, "Operation (operation-name combo):", x, y + 37, error));
    FW_RETURN_IF_FAILED(m_name.control.query(m_nameCombo));
    FW_RETURN_IF_FAILED(m_operation.control.query(m_opCombo));

    // The name combo names guns: its entries are the scene's guns, its validator takes guns only.
    fw::ComPtr<IZQObjectTypeValidator> guns;
    FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_ZQObjectTypeValidator, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IZQObjectTypeValidator, guns.put_void()));
    FW_RETURN_IF_FAILED(guns->AddType(fw::Bstr(L"Gun").get()));
    FW_RETURN_IF_FAILED(guns->SetErrorInvalidObject(fw::Bstr(L"%s is not a weld gun").get()));
    fw::ComPtr<IZQTypeValidator> gunValidator;
    // Types and error text are set through one interface, but the combo takes the general
    // validator interface, so the same object is queried for it.
    FW_RETURN_IF_FAILED(guns.query(gunValidator));
    FW_RETURN_IF_FAILED(m_nameCombo->SetTypeValidator(gunValidator.get()));
    // Each entry pairs the text shown with a host object, so choosing a name also selects the
    // object behind it.
    for (const auto& [text, id] : {std::pair{L"WeldGun_A", "gun_1"}, std::pair{L"WeldGun_B", "gun_2"}})
        FW_RETURN_IF_FAILED(m_nameCombo->AddString(fw::Bstr(text).get(), ObjectOf(id).get()));
    FW_RETURN_IF_FAILED(m_nameCombo->setApplication(app));

    // The operation-name combo picks in the task viewers and offers the operations root.
    FW_RETURN_IF_FAILED(m_opCombo->setApplication(app));
    fw::ComPtr<IHBXViewerManager> viewers;
    FW_RETURN_IF_FAILED(
        app->GetHBXObject(fw::Bstr(L"Viewer Manager").get(), IID_IHBXViewerManager, viewers.put_unknown()));
    FW_RETURN_IF_FAILED(m_opCombo->SetDefualtOpPickProviders(viewers.get()));
    fw::ComPtr<IZQTypeValidator> existing;
    FW_RETURN_IF_FAILED(::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_INPROC_SERVER, IID_IZQTypeValidator,
                                           existing.put_void()));
    return m_opCombo->AddOperationRootToComboIfValid(existing.get());
}

// A plain name combo has its grid directly in its dialog. The operation-name combo needs two more
// steps: item 224, then the dialog inside that, then item 201. Null is returned as soon as a step
// finds nothing.
HWND DemoCombos::Grid(const Placed& placed) {
    fw::ComPtr<IOleWindow> window;
    // Stays null when GetWindow fails, so the result of that call need not be tested.
    HWND dialog = nullptr;
    if (placed.control && SUCCEEDED(placed.control.query(window))) window->GetWindow(&dialog);
    if (dialog && ::GetDlgItem(dialog, kInnerComboItem)) {
        // The operation-name combo: the grid of the name combo inside it.
        const HWND inner = ::FindWindowExA(::GetDlgItem(dialog, kInnerComboItem), nullptr, "#32770", nullptr);
        return inner ? ::GetDlgItem(inner, kGridItem) : nullptr;
    }
    return dialog ? ::GetDlgItem(dialog, kGridItem) : nullptr;
}

void DemoCombos::Focus(const Placed& placed) {
    // Logged before the focus moves, so that events raised by the move appear below this line.
    m_log.Add(std::string("> focus the ") + placed.name);
    ::SetFocus(Grid(placed));
}

void DemoCombos::Type(const std::string& text) {
    m_log.Add("> type \"" + text + "\"");
    // The focus is looked up again for each character, because handling one may move it. The cast
    // keeps characters above 127 positive: 0xE4 is sent as 228, not as a sign-extended value.
    // SendMessage returns after the key is handled, so its events are logged by then.
    for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

void DemoCombos::Report(const Placed& placed, IZQNameCombo* combo) {
    fw::Bstr text;
    fw::ComPtr<ITApiObj> object;
    // Both reads must succeed; a text without its object would give a misleading report.
    if (FAILED(combo->getString(text.receive())) || FAILED(combo->get(object.put()))) {
        m_log.Add(std::string("  the ") + placed.name + " does not answer");
        return;
    }
    fw::Bstr id;
    // "(none)" also stands for an object whose id cannot be read.
    const std::string held = object && SUCCEEDED(object->GetId(id.receive())) ? id.ToNarrow() : "(none)";
    m_log.Add("  " + std::string(placed.name) + " holds \"" + text.ToNarrow() + "\", object " + held);
}

void DemoCombos::Pick(const Placed& placed, IZQNameCombo* combo, const char* id, const char* where) {
    m_log.Add(std::string("> pick ") + id + " in the " + where);
    // A pick nobody waits for is only logged, and the report still follows, showing what the combo
    // holds.
    if (!hostsimPick(ApiId(id))) m_log.Add("  (nobody waits for a pick)");
    Report(placed, combo);
    // Done after the report, so the log first shows what the pick left in the combo and picking
    // then ends before the next step.
    if (FAILED(combo->restoreSelection())) m_log.Add("  picking did not end");
}

// Takes the name combo through typing, choosing from the list and picking, then the operation
// combo through choosing and picking. The two Down keys follow directly on the typing because the
// focus is still in the same grid; a step that moves the focus has to call Focus again.
void DemoCombos::RunScenario() {
    Focus(m_name);
    Type("R1");  // a robot, not a gun
    Report(m_name, m_nameCombo.get());
    m_log.Add("> choose an entry (Down, Down)");
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_DOWN, 1);
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_DOWN, 1);
    Report(m_name, m_nameCombo.get());
    Pick(m_name, m_nameCombo.get(), "gun_1", "Graphic Viewer 1");

    Focus(m_operation);
    m_log.Add("> choose the operations root (Down)");
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_DOWN, 1);
    Report(m_operation, m_opCombo.get());
    Pick(m_operation, m_opCombo.get(), "wp_1", "Task Manager viewer");
}
