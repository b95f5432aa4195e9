/*
 * Turns scenario steps and control events into log lines for a list box, for stdout, or for both.
 * A control fires an event through Invoke; the sink looks the dispid up in its name table, puts
 * its prefix in front and passes the line to EventLog::Add, which writes it before returning, so
 * lines keep the order in which things happened.
 */
#include "EventLog.h"

#include <cstdio>

#include "ZQControls.h"
#include "framework/Hresult.h"
#include "framework/TextConv.h"

namespace {

std::string Utf8FromAnsi(const std::string& ansi) { return fw::ToNarrow(fw::ToWide(ansi), CP_UTF8); }

std::string KeyText(const DISPPARAMS& params) {
    // ProcessKeys(message, character, repeat count, flags): the first argument comes last.
    if (params.cArgs != 4) return "ProcessKeys (bad arguments)";
    const UINT message = params.rgvarg[3].uintVal, ch = params.rgvarg[2].uintVal;
    char text[64];
    const char* kind = message == WM_CHAR ? "WM_CHAR" : message == WM_KEYDOWN ? "WM_KEYDOWN" : "key message";
    // Only printable ASCII is quoted: 65 gives WM_CHAR 'A', while Enter (13) gives 0x0D and so
    // cannot break the log line.
    if (message == WM_CHAR && ch >= 32 && ch < 127)
        std::snprintf(text, sizeof text, "ProcessKeys %s '%c'", kind, char(ch));
    else std::snprintf(text, sizeof text, "ProcessKeys %s 0x%02X", kind, ch);
    return text;
}

}  // namespace

void EventLog::Add(const std::string& line) {
    if (m_pane) {
        const LRESULT index = ::SendMessageA(m_pane, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // A negative index means the list box took no line. Otherwise the new line is scrolled
        // into view.
        if (index >= 0) ::SendMessageA(m_pane, LB_SETTOPINDEX, WPARAM(index), 0);
    }
    if (m_toStdout) {
        const std::string utf8 = Utf8FromAnsi(line) + "\n";
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    }
}

const ControlEventSink::Event kNameEditEvents[6] = {{1, "KillFocus"}, {3, "TypeValid"}, {4, "TypeInvalid"},
                                                    {5, "setFocus"},  {6, "Pick"},      {7, nullptr}};
const ControlEventSink::Event kGridVec1DEvents[6] = {{1, "OnGridChange"}, {2, "OnGridModify"}, {3, "OnGridScroll"},
                                                     {4, "setFocus"},     {5, nullptr},        {6, "KillFocus"}};

// A control asks its sink for the event interface by that interface's own IID. It is a
// dispinterface, so the IDispatch pointer serves for it.
HRESULT ControlEventSink::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != m_events) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
}

STDMETHODIMP ControlEventSink::GetTypeInfoCount(UINT* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = 0;
    return S_OK;
}

STDMETHODIMP ControlEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    return fw::Guarded([&]() -> HRESULT {
        for (const Event& e : m_names) {
            // An id found with a null name and no params logs nothing; an id not in the table
            // still leaves a line, such as "dispid 9".
            if (e.id != id) continue;
            if (e.name) m_log.Add(m_prefix + e.name);
            else if (params) m_log.Add(m_prefix + KeyText(*params));
            return S_OK;
        }
        m_log.Add(m_prefix + "dispid " + std::to_string(id));
        return S_OK;
    });
}
