#include "naming/CZQPickFocusClient.h"

STDMETHODIMP CZQPickFocusClient::FocusTakenAway(long* flag) {
    // Held for the call: a Deactivated sink may release the controller.
    const fw::ComPtr<IHBXUIFocusClient> target(m_pTarget);
    if (!target) {
        if (flag) *flag = 1;
        return S_OK;
    }
    return target->FocusTakenAway(flag);
}
