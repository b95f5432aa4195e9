/*
 * Hosts the name list control in a window of the form and drives it the way a user would, with
 * synthetic mouse and key messages. Create has to succeed before RunScenario, because the steps
 * use the list and its grid window without checking them. Messages are sent rather than posted, so
 * each step has been handled when the next one starts and no message loop is needed. What the list
 * raises meanwhile arrives in the event sink, which writes to the same log, so steps and events
 * appear there in the order they happened.
 */
#include "NameListDemo.h"

#include <ole2.h>

#include "AxPlacement.h"
#include "HostSim.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"

namespace {

constexpr wchar_t kNameListClsid[] = L"{8450365B-FF17-11D3-A40F-00D0B716A910}";
constexpr int kRowHeight = 20;  // the grid kit's default

// The list's events (_IZQNameListEvents) in the log; its key messages are left out.
class NameListEventSink : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    explicit NameListEventSink(EventLog& log) : m_log(log) {}
    // A connection point may ask a sink for the event interface by its own id. That is a
    // dispinterface, called through Invoke alone, so the plain IDispatch pointer serves for it.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IZQNameListEvents) return E_NOINTERFACE;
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
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        return fw::Guarded([&]() -> HRESULT {
            // Expects exactly one VT_I4 argument, so a row of 3 gives "(3)"; missing arguments or
            // another type are logged as bad instead of being read from the wrong union member.
            const auto row = [&] {
                return params && params->cArgs == 1 && params->rgvarg[0].vt == VT_I4
                           ? "(" + std::to_string(params->rgvarg[0].lVal) + ")"
                           : std::string("(bad argument)");
            };
            switch (id) {
            case 1: m_log.Add("  name list: OnDataChanged"); break;
            case 2: m_log.Add("  name list: OnPicked"); break;
            case 3: m_log.Add("  name list: OnSelectionChange"); break;
            case 4: m_log.Add("  name list: TypeValid" + row()); break;
            case 5: m_log.Add("  name list: TypeInvalid" + row()); break;
            // Without this empty case the default branch would log the event by its number.
            case 6: break;
            default: m_log.Add("  name list: dispid " + std::to_string(id)); break;
            }
            return S_OK;
        });
    }

private:
    // A reference, so the log must outlive the sink, which lives as long as anyone holds a COM
    // reference to it.
    EventLog& m_log;
};

}  // namespace

// Events are cut off first, then the list is released, and the hosting window goes last. That
// window may already have gone with its parent form, hence the IsWindow test.
NameListDemo::~NameListDemo() {
    (void)m_events.reset();  // going away: nothing to do on failure
    m_list.reset();
    if (m_axWindow && ::IsWindow(m_axWindow)) ::DestroyWindow(m_axWindow);
}

HRESULT NameListDemo::Create(HWND form, const RECT& where, IHBXApplication* app, std::string& error) {
    AxPlacement placed;
    HRESULT hr = PlaceInAtlAxWin(form, where, kNameListClsid, placed);
    // Kept before the result is checked, so the destructor also removes a window left by a failed
    // placement.
    m_axWindow = placed.axWindow;
    m_grid = placed.grid;
    const fw::ComPtr<IUnknown> control = placed.control;
    if (SUCCEEDED(hr)) hr = control.query(m_list);
    if (FAILED(hr)) {
        error = "ZQNameList could not be created (is ZQControls.dll registered?)";
        return hr;
    }
    fw::ObjectPtr<NameListEventSink> sink;
    FW_RETURN_IF_FAILED(fw::MakeObject<NameListEventSink>(sink, m_log));
    m_sink = fw::ComPtr<IUnknown>(sink->ControllingUnknown());
    FW_RETURN_IF_FAILED(m_events.Advise(control.get(), DIID__IZQNameListEvents, m_sink.get()));
    return m_list->setApplication(app);
}

void NameListDemo::Click(int row) {
    m_log.Add("> click row " + std::to_string(row) + " of the name list");
    // Rows count from 1 and the click lands at mid-height: row 1 gives y = 10, row 3 gives 2 * 20
    // + 10 = 50.
    const LPARAM at = MAKELPARAM(20, (row - 1) * kRowHeight + kRowHeight / 2);
    ::SendMessageA(m_grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(m_grid, WM_LBUTTONUP, 0, at);
}

void NameListDemo::Type(const std::string& text) {
    m_log.Add("> type \"" + text + "\" into the name list");
    // Focus is looked up for each character, since handling one may move it to another window. The
    // cast keeps characters above 0x7F from being sign-extended.
    for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

void NameListDemo::Key(UINT vk) {
    m_log.Add(vk == VK_DELETE ? "> press Delete" : vk == VK_RETURN ? "> press Enter" : "> press Escape");
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1);
    ::SendMessageA(::GetFocus(), WM_KEYUP, vk, 0xC0000001);
}

// The rows as the host form reads them back.
void NameListDemo::ReportRows() {
    int count = 0;
    if (FAILED(m_list->GetCount(&count))) return;
    std::string line = "  name list rows:";
    for (int row = 1; row <= count; ++row) {
        fw::Bstr text;
        // Rows that are empty or cannot be read are left out, so the line holds names only.
        if (SUCCEEDED(m_list->getString(row, text.receive())) && !text.empty()) line += " \"" + text.ToNarrow() + "\"";
    }
    m_log.Add(line);
}

void NameListDemo::RunScenario(bool stopAtRefusedName) {
    Click(1);
    Type("R1");
    Key(VK_RETURN);
    Type("WeldGun_A");
    Key(VK_RETURN);
    ReportRows();
    Type("R1");  // listed already: refused with the list's own text
    std::string shown;
    // The whole call log is scanned and the last match wins; with no match the text stays empty.
    for (const HostCall& call : hostsimCallLog())
        if (call.op == "CLSQTextWindow::SetText") shown = call.args;
    m_log.Add("  error text under the name list: " + shown);
    if (stopAtRefusedName) return;
    Key(VK_ESCAPE);
    m_log.Add("> pick \"WeldGun_B\" in Graphic Viewer 1");
    if (!hostsimPick(ApiId("gun_2"))) m_log.Add("  (nobody waits for a pick)");
    ReportRows();
    Click(1);
    Key(VK_DELETE);
    ReportRows();
    if (FAILED(m_list->restoreSelection())) m_log.Add("  picking did not end");
}
