/*
 * Runs the frame-creation menu and holds the frame handler it leads to. A choice travels from
 * ShowMenu to OnMenuCommand, which records the mode and calls back into the control;
 * CreateFrameHandler then needs a mode that has a handler class. Init must come before ShowMenu,
 * because it loads the menu. A held handler blocks the next one until ReleaseHandler is called.
 */
#include "frames/CZQFrameHandlerUtilities.h"

#include "framework/ModuleState.h"

namespace {

struct Mode {
    long command;
    UINT icon;
    const CLSID* handlerClass;  // null: the control's own locator dialog
};

// One row per menu command, searched by FindMode. A new mode needs its row here, or its icon is
// not shown and CreateFrameHandler refuses it.
constexpr Mode kModes[] = {
    {ID_FRAME_SIXVALUES, IDI_SIXVALUES, nullptr},
    {ID_FRAME_CIRCLECENTER, IDI_CIRCLECENTER, &CLSID_CircleCenterFrameHandler},
    {ID_FRAME_THREEPOINTS, IDI_THREEPOINTS, &CLSID_ThreePointsFrameHandler},
    {ID_FRAME_TWOPOINTS, IDI_TWOPOINTS, &CLSID_TwoPointsFrameHandler},
};

const Mode* FindMode(long command) {
    for (const Mode& mode : kModes)
        if (mode.command == command) return &mode;
    return nullptr;
}

void SetIcon(HWND button, UINT icon) {
    if (button) ::SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(fw::LoadIcon(icon)));
}

// TPM_RETURNCMD with the vertical-alignment flag: the choice is the answer, no WM_COMMAND.
constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_VERTICAL;

}  // namespace

void CZQFrameHandlerUtilities::Init(IZQLocatorDlgParent* callback, IHBXApplication* application, HWND owner,
                                    HWND toggle, HWND optionsButton) {
    fw::ModuleState state;
    m_pCallback = callback;
    m_pApplication.reset(application);
    m_hOwner = owner;
    m_hToggle = toggle;
    m_hOptionsButton = optionsButton;
    SetIcon(m_hOptionsButton, IDI_FRAMEOPTIONS);
    SetIcon(m_hToggle, IDI_SIXVALUES);
    m_menu.reset(fw::LoadMenu(IDR_FRAMEMENU));
}

void CZQFrameHandlerUtilities::SetApplication(IHBXApplication* application) { m_pApplication.reset(application); }

void CZQFrameHandlerUtilities::ShowMenu() {
    RECT button{};
    if (!m_menu || !::GetWindowRect(m_hOptionsButton, &button)) return;
    // The loaded menu is a bar, so its first submenu is what can be tracked. It opens at the
    // button's lower left corner. A result of 0 means nothing was chosen, and the mode stays.
    const int command = static_cast<int>(
        ::TrackPopupMenu(::GetSubMenu(m_menu.get(), 0), kTrackFlags, button.left, button.bottom, 0, m_hOwner, nullptr));
    if (command > 0) (void)OnMenuCommand(command);
}

HRESULT CZQFrameHandlerUtilities::OnMenuCommand(long command) {
    fw::ModuleState state;
    if (const Mode* mode = FindMode(command)) SetIcon(m_hToggle, mode->icon);
    // Stored before the callback, so that the control can already read the new mode through
    // GetMode.
    m_nMode = command;
    // BM_SETCHECK changes only the look of the button; it sends no click notification to the
    // parent.
    if (m_hToggle) ::SendMessageW(m_hToggle, BM_SETCHECK, BST_CHECKED, 0);
    return m_pCallback ? m_pCallback->CreateFrameHandler() : E_FAIL;
}

bool CZQFrameHandlerUtilities::GetHandler(fw::ComPtr<IFrameHandler>& handler) const {
    if (!m_pHandler) return false;
    // Copying the pointer gives the caller a reference of its own, which stays good after
    // ReleaseHandler.
    handler = m_pHandler;
    return true;
}

HRESULT CZQFrameHandlerUtilities::CreateFrameHandler(long mode, IZQFrame* startFrame) {
    if (m_pHandler) return E_FAIL;  // one handler at a time
    const Mode* found = FindMode(mode);
    // ID_FRAME_SIXVALUES is found but has a null class, so it ends here; ID_FRAME_TWOPOINTS goes
    // on with CLSID_TwoPointsFrameHandler.
    if (!found || !found->handlerClass) return E_FAIL;
    fw::ComPtr<IFrameHandler> handler;
    FW_RETURN_IF_FAILED(
        ::CoCreateInstance(*found->handlerClass, nullptr, CLSCTX_ALL, IID_IFrameHandler, handler.put_void()));
    // A handler that did not start never reports its cancel, so it is not kept.
    const HRESULT hr = handler->CreateFrameHandler(m_pApplication.get(), startFrame);
    if (SUCCEEDED(hr)) m_pHandler = std::move(handler);
    return hr;
}

HRESULT CZQFrameHandlerUtilities::Cancel() {
    // The handler's cancel usually reaches ReleaseHandler before CloseFrameHandler returns.
    fw::ComPtr<IFrameHandler> handler = m_pHandler;
    // The local reference keeps the handler alive until its own call returns, even if the member
    // is emptied meanwhile. The member is not cleared here, so CreateFrameHandler refuses until
    // ReleaseHandler runs.
    return handler ? handler->CloseFrameHandler() : E_FAIL;
}
