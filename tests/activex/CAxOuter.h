#pragma once
// A composite control hosting a CAxFixture (item IDC_AXOUTER_INNER) from its dialog resource
// and init data; it relays the inner control's Tick(n) as its own Tick(n + 1000).
#include <windows.h>
#include <optional>
#include <span>

#include "AxTest.h"
#include "framework/ComObject.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"

class CAxOuter : public fw::Dispatch<IAxFixture>, public fw::CompositeControl<CAxOuter> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IAxFixture, IDispatch>, fw::ControlInterfaces>;

    CAxOuter();
    ~CAxOuter();
    static int LiveCount();

    static std::span<const fw::MessageEntry<CAxOuter>> MessageMap();

    STDMETHODIMP FireTick(long n) override;
    STDMETHODIMP DialogWindow(long* hwnd) override;

    void OnInnerTick(long n);
    // What connecting to the inner control's events answered at WM_INITDIALOG.
    HRESULT InnerAdviseResult() const { return m_hrInnerAdvise; }

private:
    std::optional<LRESULT> OnInitDialog(HWND focus, LPARAM init);
    HRESULT m_hrInnerAdvise = E_PENDING;
};
