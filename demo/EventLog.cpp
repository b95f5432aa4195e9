#include "EventLog.h"

#include <cstdio>

#include "ZQControls.h"
#include "framework/Hresult.h"
#include "framework/TextConv.h"

namespace {

std::string Utf8FromAnsi(const std::string& ansi) {
    return fw::ToNarrow(fw::ToWide(ansi), CP_UTF8);
}

std::string KeyText(const DISPPARAMS& params) {
    // ProcessKeys(message, character, repeat count, flags): the first argument comes last.
    if (params.cArgs != 4) return "ProcessKeys (bad arguments)";
    const UINT message = params.rgvarg[3].uintVal, ch = params.rgvarg[2].uintVal;
    char text[64];
    const char* kind = message == WM_CHAR ? "WM_CHAR" : message == WM_KEYDOWN ? "WM_KEYDOWN" : "key message";
    if (message == WM_CHAR && ch >= 32 && ch < 127)
        std::snprintf(text, sizeof text, "ProcessKeys %s '%c'", kind, char(ch));
    else
        std::snprintf(text, sizeof text, "ProcessKeys %s 0x%02X", kind, ch);
    return text;
}

}  // namespace

void EventLog::Add(const std::string& line) {
    if (m_pane) {
        const LRESULT index = ::SendMessageA(m_pane, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        if (index >= 0) ::SendMessageA(m_pane, LB_SETTOPINDEX, WPARAM(index), 0);
    }
    if (m_toStdout) {
        const std::string utf8 = Utf8FromAnsi(line) + "\n";
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    }
}

HRESULT NameEditEventSink::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != DIID__IZQNameEditEvents) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
}

STDMETHODIMP NameEditEventSink::GetTypeInfoCount(UINT* count) {
    FW_RETURN_HR_IF_NULL(E_POINTER, count);
    *count = 0;
    return S_OK;
}

STDMETHODIMP NameEditEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                       UINT*) {
    return fw::Guarded([&]() -> HRESULT {
        switch (id) {
        case 1: m_log.Add("  event KillFocus"); break;
        case 3: m_log.Add("  event TypeValid"); break;
        case 4: m_log.Add("  event TypeInvalid"); break;
        case 5: m_log.Add("  event setFocus"); break;
        case 6: m_log.Add("  event Pick"); break;
        case 7: if (params) m_log.Add("  event " + KeyText(*params)); break;
        default: m_log.Add("  event dispid " + std::to_string(id)); break;
        }
        return S_OK;
    });
}
