#pragma once
// The frame controls' frame-creation menu: the four ways of creating a frame, the chosen
// one shown on the control's toggle, and the one host frame handler that runs at a time.
// It lives inside its control and never changes the control's value: a menu choice asks
// the control (its IZQLocatorDlgParent) to start the mode.
#include <windows.h>

#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"
#include "resources/resource.h"

class CZQFrameHandlerUtilities {
public:
    CZQFrameHandlerUtilities() = default;
    CZQFrameHandlerUtilities(const CZQFrameHandlerUtilities&) = delete;
    CZQFrameHandlerUtilities& operator=(const CZQFrameHandlerUtilities&) = delete;
    virtual ~CZQFrameHandlerUtilities() = default;

    // The callback is the owning control, not held: the utilities live inside it. The
    // buttons get their icons and the menu is loaded (again); the mode is kept.
    void Init(IZQLocatorDlgParent* callback, IHBXApplication* application, HWND owner, HWND toggle, HWND optionsButton);
    // The application every later frame handler is given (held; null clears it).
    void SetApplication(IHBXApplication* application);

    // Tracks the menu under the options button; a choice goes to OnMenuCommand.
    void ShowMenu();
    // The toggle shows the command's mode, checked; the control is asked to start it.
    HRESULT OnMenuCommand(long command);
    long GetMode() const { return m_nMode; }

    // False when no handler is held.
    bool GetHandler(fw::ComPtr<IFrameHandler>& handler) const;
    // Creates the mode's host handler and starts it from `startFrame`. Succeeds only when
    // this call started a handler, which is then held: E_FAIL while one is held or for a
    // mode without a handler class; a handler whose start fails is released.
    HRESULT CreateFrameHandler(long mode, IZQFrame* startFrame);
    // Closes the held handler (it reports FrameHandlerCanceled); E_FAIL with none.
    HRESULT Cancel();
    // After the handler's FrameHandlerCanceled.
    void ReleaseHandler() { m_pHandler.reset(); }
    // At the control's WM_DESTROY: no callback from then on.
    void ReleaseCallback() { m_pCallback = nullptr; }

private:
    fw::UniqueMenu m_menu;
    long m_nMode = ID_FRAME_SIXVALUES;
    HWND m_hToggle = nullptr;
    HWND m_hOptionsButton = nullptr;
    HWND m_hOwner = nullptr;
    fw::ComPtr<IFrameHandler> m_pHandler;
    fw::ComPtr<IHBXApplication> m_pApplication;
    IZQLocatorDlgParent* m_pCallback = nullptr;  // not owned
};
