#pragma once
// One control's working-frame observer: registered on the host's global frame under an id
// text made of a prefix and the control's window handle, removed with the frame id and the
// id text of that registration.
#include <windows.h>

#include <memory>

#include "ApiObserver.h"
#include "frames/CZQWorkingFrameObserver.h"

class CZQWorkingFrameRegistration {
public:
    // The id text prefixes: the frame combo and the frame edit share the first, the
    // three-value grid uses the second; the window handle keeps the ids apart.
    static constexpr char kFrameEditPrefix[] = "WorkingFrameChangedInCZQFrameEdit";
    static constexpr char kFrameComboPrefix[] = "WorkingFrameChangedInCZQFrameCombo";

    CZQWorkingFrameRegistration() = default;
    CZQWorkingFrameRegistration(const CZQWorkingFrameRegistration&) = delete;
    CZQWorkingFrameRegistration& operator=(const CZQWorkingFrameRegistration&) = delete;
    // Removes a still registered observer; one the host keeps is left to it detached.
    ~CZQWorkingFrameRegistration();

    // Registers an observer telling `client` of working-frame moves, under `prefix` and
    // `window` printed as a signed decimal. False, with nothing held, when the host has no
    // global frame (or, with requireValidId, an invalid one) or refuses the registration;
    // a refused observer is deleted at once. A held observer is removed first.
    bool Register(CZQObjectObserver* client, const char* prefix, HWND window, bool requireValidId);

    // True when nothing is held or the host gave the observer back (it is deleted). When the
    // host refuses, the observer stays held and registered but detached from its client.
    bool Remove();

    // An observer is held (registered, or detached after a refused removal).
    bool IsRegistered() const { return m_pObserver != nullptr; }

private:
    ApiId m_idFrame;
    ApiObjObserverId m_observerId;
    std::unique_ptr<CZQWorkingFrameObserver> m_pObserver;
};
