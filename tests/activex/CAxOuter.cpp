/*
 * Hosts the fixture control inside another composite control and passes its events on. When the
 * dialog starts, OnInitDialog connects an InnerEvents sink to the hosted item; a tick then goes
 * through Invoke to OnInnerTick, which fires it from the outer control with 1000 added. FireTick
 * fires without the offset, so a listener can tell the two sources apart.
 */
#include "CAxOuter.h"

#include "AxTestRes.h"
#include "framework/ModuleState.h"

namespace {

int g_live = 0;

// The outer control's sink on the inner control's events.
class InnerEvents : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    explicit InnerEvents(CAxOuter* owner) : m_owner(owner) {}
    // The event interface is a dispatch interface, so the same IDispatch pointer answers for its
    // id, which the table does not list.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IAxFixtureEvents) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        static_cast<IDispatch*>(this)->AddRef();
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
        // Other events, argument counts or argument types are dropped, still with S_OK.
        if (id == 1 && params && params->cArgs == 1 && params->rgvarg[0].vt == VT_I4)
            m_owner->OnInnerTick(params->rgvarg[0].lVal);
        return S_OK;
    }

private:
    CAxOuter* m_owner;  // outlives the connection: it ends with the owner's dialog
};

}  // namespace

CAxOuter::CAxOuter() : CompositeControl(CLSID_AxOuter, IDD_AXOUTER, &DIID__IAxFixtureEvents) { ++g_live; }
CAxOuter::~CAxOuter() { --g_live; }
int CAxOuter::LiveCount() { return g_live; }

std::span<const fw::MessageEntry<CAxOuter>> CAxOuter::MessageMap() {
    static constexpr fw::MessageEntry<CAxOuter> map[] = {
        fw::OnInitDialog(&CAxOuter::OnInitDialog),
        fw::BaseMap<CAxOuter>(),
    };
    return map;
}

std::optional<LRESULT> CAxOuter::OnInitDialog(HWND, LPARAM) {
    // The local pointer ends with this method; after that the connection's reference keeps the
    // sink alive. A failure of either step stays in m_hrInnerAdvise, where InnerAdviseResult
    // reports it.
    fw::ObjectPtr<InnerEvents> sink;
    m_hrInnerAdvise = fw::MakeObject<InnerEvents>(sink, this);
    if (SUCCEEDED(m_hrInnerAdvise))
        m_hrInnerAdvise = AdviseHostedControl(IDC_AXOUTER_INNER, static_cast<IDispatch*>(sink.get()));
    return std::nullopt;
}

// An inner Tick(7) leaves here as Tick(1007).
void CAxOuter::OnInnerTick(long n) { Point(1).FireEvent(1, n + 1000); }

STDMETHODIMP CAxOuter::FireTick(long n) {
    return fw::ComCall([&]() -> HRESULT {
        Point(1).FireEvent(1, n);
        return S_OK;
    });
}

STDMETHODIMP CAxOuter::DialogWindow(long* hwnd) {
    FW_RETURN_HR_IF_NULL(E_POINTER, hwnd);
    *hwnd = static_cast<long>(reinterpret_cast<LONG_PTR>(WindowHandle()));
    return S_OK;
}
