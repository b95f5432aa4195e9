#pragma once
// The demo's event log: one line per step and per event of the name edit, shown in the
// form's log pane and, when asked, written to stdout as UTF-8.
#include <windows.h>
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

// The sink of the name edit's events (_IZQNameEditEvents), writing each to the log.
class NameEditEventSink : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    explicit NameEditEventSink(EventLog& log) : m_log(log) {}
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    EventLog& m_log;
};
