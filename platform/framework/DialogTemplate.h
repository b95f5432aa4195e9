// A dialog resource prepared for creation: every ActiveX item (class given as "{CLSID}")
// becomes a control-site window that creates and in-place activates the control, loaded
// from the dialog's init data (RT_DLGINIT, 240) when it has a record for the item.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

namespace fw {

// Init data of one hosted control: a record of the dialog's RT_DLGINIT resource.
inline constexpr WORD kOccLoadFromStream = 0x0376;

// The window class of the control-site windows that stand in for ActiveX items.
inline constexpr wchar_t kControlSiteClass[] = L"ZQControlSite";

// What a control-site window gets as its creation data.
struct HostedControlInit {
    CLSID clsid;
    WORD message;  // kOccLoadFromStream, or 0: no init data (InitNew)
    std::vector<BYTE> data;
};

class DialogTemplate {
public:
    // Loads dialog `id` and its init data from `instance`. Empty when there is no such dialog.
    static DialogTemplate Load(HINSTANCE instance, UINT id);

    bool empty() const noexcept { return m_words.empty(); }
    const DLGTEMPLATE* get() const noexcept { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }
    int hostedControls() const noexcept { return m_hosted; }

    // Creation data of a control-site window, as the dialog manager hands it over
    // (CREATESTRUCT::lpCreateParams: a WORD byte count, then the bytes).
    static bool ReadCreationData(const void* createParams, HostedControlInit& out);

private:
    std::vector<DWORD> m_words;  // DWORD-aligned, as CreateDialogIndirect wants it
    int m_hosted = 0;
};

}  // namespace fw
