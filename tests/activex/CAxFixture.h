#pragma once
// A small composite control on the framework's base: a dialog with an edit, a button and a
// grid window.
// It records its messages so tests can check what ran and in which order.
#include <windows.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AxTest.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"

class CAxFixture : public fw::Dispatch<IAxFixture>, public fw::CompositeControl<CAxFixture> {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IAxFixture, IDispatch>, fw::ControlInterfaces>;

    CAxFixture();
    ~CAxFixture();

    // What the fixture's handlers saw, in order, across all instances.
    static std::vector<std::string>& Log();
    static int LiveCount();
    // When set, the fixture's own WM_SETFOCUS entry (before the base) does the focus work.
    static bool& OwnFocusWork();

    static std::span<const fw::MessageEntry<CAxFixture>> MessageMap();

    STDMETHODIMP FireTick(long n) override;
    STDMETHODIMP DialogWindow(long* hwnd) override;

private:
    std::optional<LRESULT> OnInitDialog(HWND focus, LPARAM init);
    std::optional<LRESULT> OnSetFocusBeforeBase(HWND losing);
    std::optional<LRESULT> OnSetFocusAfterBase(HWND losing);
    std::optional<LRESULT> OnKillFocus(HWND gaining);
    std::optional<LRESULT> OnSize(UINT type, SIZE client);
    std::optional<LRESULT> OnShowWindow(WPARAM shown, LPARAM status);
    std::optional<LRESULT> OnCommand(WPARAM code, LPARAM control);
};
