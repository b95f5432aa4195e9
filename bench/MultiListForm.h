#pragma once
// The multi-list as a host form holds it: made by its CLSID in atl.dll's AtlAxWin, bound to
// the host, and initialised with one column of each kind (the first the object column).
#include <windows.h>

#include <string>

#include "AxWindow.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"

namespace bench {

class MultiListForm {
public:
    MultiListForm(HWND parent, const RECT& where, IHBXApplication* app);
    ~MultiListForm();
    MultiListForm(const MultiListForm&) = delete;
    MultiListForm& operator=(const MultiListForm&) = delete;

    // Empty when the list is ready, else what failed.
    const std::string& Failure() const { return m_failure; }
    IZQMultiList* List() const { return m_list.get(); }
    // The list's grid window, where keys and clicks go.
    HWND Grid() const { return m_grid; }
    long Count() const;
    // WM_PAINT messages the grid window has had so far.
    long Paints() const { return m_paints; }

private:
    static LRESULT CALLBACK CountPaints(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self);

    void Fail(const char* what, HRESULT hr);
    HRESULT Describe(fw::ComPtr<IZQMultiListDescription>& description) const;

    AxWindow m_ax;
    fw::ComPtr<IZQMultiList> m_list;
    HWND m_grid = nullptr;
    long m_paints = 0;
    std::string m_failure;
};

// "0x80040154 (Class not registered)": an HRESULT and the system's text for it.
std::string HresultText(HRESULT hr);

}  // namespace bench
