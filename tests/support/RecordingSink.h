#pragma once
// A sink of one event interface that records every call it receives, in order: dispid,
// flags and copies of the arguments. A test compares the calls, as text, with a table of
// what should have arrived, and may have the sink act during a call (unadvise, release
// the source, ...) as a client's handler would.
//
// Made by fw::MakeObject it lives as long as a source holds it, like a client's sink;
// as zqtest::Counted<RecordingSink> it lives on the stack and counts the references taken.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/Hresult.h"
#include "framework/TextConv.h"
#include "framework/Variant.h"

namespace zqtest {

// One call a sink received; the arguments in the order the method declares them.
struct SinkCall {
    DISPID id = DISPID_UNKNOWN;
    WORD flags = 0;
    // Made as a connection point makes an event call: a method, IID_NULL, the user's
    // locale, no named arguments.
    bool plain = false;
    std::vector<fw::Variant> args;
    // As the log reads it, made during the call: an object argument may change later.
    std::string text;
};

// A method of the event interface, for the calls as text.
struct EventName {
    DISPID id;
    const char* name;
};

// How an argument reads in the text of a call.
using ArgumentText = std::function<std::string(const VARIANT&)>;

// Numbers as digits, "true"/"false", a text in quotes, "object" or "null", else "vt N".
inline std::string DefaultArgumentText(const VARIANT& v) {
    switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_I4: return std::to_string(v.lVal);
    case VT_UI4: return std::to_string(v.ulVal);
    case VT_UINT: return std::to_string(v.uintVal);
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_BSTR: return '"' + fw::ToNarrow(v.bstrVal ? v.bstrVal : L"") + '"';
    case VT_UNKNOWN: return v.punkVal ? "object" : "null";
    case VT_DISPATCH: return v.pdispVal ? "object" : "null";
    default: return "vt " + std::to_string(v.vt);
    }
}

class RecordingSink : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;

    RecordingSink(const IID& events, std::span<const EventName> names, ArgumentText argumentText = DefaultArgumentText)
        : m_events(events), m_names(names.begin(), names.end()), m_argumentText(std::move(argumentText)) {}
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != m_events) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }

    const std::vector<SinkCall>& Calls() const noexcept { return m_calls; }
    void Clear() { m_calls.clear(); }

    // Each call as "Name" or "Name(arg, ...)"; one not made plainly as "bad call Name...".
    std::vector<std::string> Log() const { return LogWithout(DISPID_UNKNOWN); }
    // The log without the calls of `id`, an event a test looks at apart.
    std::vector<std::string> LogWithout(DISPID id) const {
        std::vector<std::string> log;
        for (const SinkCall& call : m_calls)
            if (call.id != id) log.push_back(call.text);
        return log;
    }

    // Runs `action` during each call of `id`, once it is recorded; a null action ends it.
    void On(DISPID id, std::function<void()> action) {
        std::erase_if(m_actions, [id](const auto& a) { return a.first == id; });
        if (action) m_actions.emplace_back(id, std::move(action));
    }

    // Advises this sink on `source`'s point of the event interface. Like a client's sink it
    // keeps only the cookie: holding the point would hold the source.
    HRESULT Advise(IUnknown* source) {
        fw::ComPtr<IConnectionPoint> point;
        FW_RETURN_IF_FAILED(PointOf(source, point));
        m_source = source;
        return point->Advise(static_cast<IDispatch*>(this), &m_cookie);
    }
    // From the source last advised on, while it is known to be alive.
    HRESULT Unadvise() {
        fw::ComPtr<IConnectionPoint> point;
        FW_RETURN_IF_FAILED(PointOf(m_source, point));
        return point->Unadvise(m_cookie);
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        FW_RETURN_HR_IF_NULL(E_POINTER, count);
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        SinkCall call{id, flags, riid == IID_NULL && lcid == LOCALE_USER_DEFAULT && flags == DISPATCH_METHOD, {}, {}};
        if (params) {
            call.plain = call.plain && params->cNamedArgs == 0;
            // DISPPARAMS holds the arguments last first.
            for (UINT i = params->cArgs; i-- > 0;) call.args.push_back(fw::Variant::CopyOf(params->rgvarg[i]));
        }
        call.text = Text(call);
        m_calls.push_back(std::move(call));
        // A copy: the action may set another for its own event.
        const auto action = std::ranges::find(m_actions, id, &std::pair<DISPID, std::function<void()>>::first);
        if (action != m_actions.end()) std::function<void()>(action->second)();
        return S_OK;
    }

private:
    std::string Text(const SinkCall& call) const {
        const auto name = std::ranges::find(m_names, call.id, &EventName::id);
        std::string text = call.plain ? "" : "bad call ";
        text += name != m_names.end() ? name->name : "dispid " + std::to_string(call.id);
        for (size_t i = 0; i < call.args.size(); ++i)
            text += (i ? ", " : "(") + m_argumentText(call.args[i].get()) + (i + 1 == call.args.size() ? ")" : "");
        return text;
    }

    HRESULT PointOf(IUnknown* source, fw::ComPtr<IConnectionPoint>& point) const {
        FW_RETURN_HR_IF_NULL(E_UNEXPECTED, source);
        fw::ComPtr<IConnectionPointContainer> container;
        FW_RETURN_IF_FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.put_void()));
        return container->FindConnectionPoint(m_events, point.put());
    }

    IID m_events;
    std::vector<EventName> m_names;
    ArgumentText m_argumentText;
    std::vector<SinkCall> m_calls;
    std::vector<std::pair<DISPID, std::function<void()>>> m_actions;
    IUnknown* m_source = nullptr;  // not held
    DWORD m_cookie = 0;
};

}  // namespace zqtest
