#pragma once
// One ActiveX control, made by its CLSID through COM, in an AtlAxWin window of atl.dll, as a
// host form holds it.
#include <windows.h>
#include <ole2.h>

#include "framework/ComPtr.h"

namespace bench {

class AxWindow {
public:
    AxWindow(HWND parent, REFCLSID clsid, const RECT& where);
    ~AxWindow();
    AxWindow(const AxWindow&) = delete;
    AxWindow& operator=(const AxWindow&) = delete;

    // Why creation failed (atl.dll missing, the window, or the control's creation); S_OK when made.
    HRESULT Created() const { return m_created; }
    template <class I>
    HRESULT Query(fw::ComPtr<I>& out) const {
        return m_control.query(out);
    }
    // The control's own window (IOleWindow); null when there is none.
    HWND ControlWindow() const;

private:
    HWND m_ax = nullptr;
    fw::ComPtr<IUnknown> m_container;
    fw::ComPtr<IUnknown> m_control;
    HRESULT m_created = E_FAIL;
};

}  // namespace bench
