#pragma once
// The demo's event log: one line per step and per event of the controls, shown in the
// form's log pane and, when asked, written to stdout as UTF-8.
#include <windows.h>
#include <span>
#include <string>

#include "framework/ComObject.h"

class EventLog {
public:
    EventLog(HWND pane, bool toStdout) : m_pane(pane), m_toStdout(toStdout) {}
    // `line` is narrow text in the ANSI code page.
    void Add(const std::string& line);

private:
    HWND m_pane;
    bool m_toStdout;
};

// The sink of a control's events, writing each to the log by its name; the ProcessKeys
// event shows its key.
class ControlEventSink : public fw::ObjectRoot, public IDispatch {
public:
    struct Event {
        DISPID id;
        const char* name;  // null: the ProcessKeys event
    };
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    ControlEventSink(EventLog& log, const IID& events, std::string prefix, std::span<const Event> names)
        : m_log(log), m_events(events), m_prefix(std::move(prefix)), m_names(names) {}
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    EventLog& m_log;
    IID m_events;
    std::string m_prefix;
    std::span<const Event> m_names;
};

// The events of _IZQNameEditEvents and _IZQGridVec1DEvents.
extern const ControlEventSink::Event kNameEditEvents[6];
extern const ControlEventSink::Event kGridVec1DEvents[6];
