#include "common/CZQControlBase.h"

#include "HostServices.h"
#include "framework/ModuleState.h"

CZQControlBase::~CZQControlBase() = default;

int CZQControlBase::ControlLevelFromHost(int hostLevel) {
    switch (hostLevel) {
    case eAppGVPickLevel0: return 2;
    case eAppGVPickLevel2: return 3;
    default: return 1;
    }
}

int CZQControlBase::HostLevelFromControl(int controlLevel) {
    switch (controlLevel) {
    case 2: return eAppGVPickLevel0;
    case 3: return eAppGVPickLevel2;
    default: return eAppGVPickLevel1;
    }
}

void CZQControlBase::ApplyCommandPickLevel() {
    if (commandPickLevel == 0) return;
    AppGraphicViewerPickParametersMgr& viewers = AppGraphicViewerPickParametersMgr::the();
    // While a level of ours is in force the viewers' current level is ours: the saved one stays.
    if (!commandApplied) {
        savedPickLevel = ControlLevelFromHost(viewers.GetPickLevel());
        if (commandPickLevel == savedPickLevel) return;  // nothing applied: the next start reads again
    }
    viewers.SetPickLevel(static_cast<eAppGVPickLevel>(HostLevelFromControl(commandPickLevel)));
    commandApplied = true;
}

void CZQControlBase::RestorePickLevel() {
    // Only a level we applied is undone, whatever the command has become since.
    if (!commandApplied) return;
    commandApplied = false;
    AppGraphicViewerPickParametersMgr::the().SetPickLevel(
        static_cast<eAppGVPickLevel>(HostLevelFromControl(savedPickLevel)));
}

HRESULT CZQControlBase::get_commandPickLevel(long* pVal) {
    fw::ModuleState state;
    FW_RETURN_HR_IF_NULL(E_POINTER, pVal);
    *pVal = commandPickLevel;
    return S_OK;
}

HRESULT CZQControlBase::put_commandPickLevel(long newVal) {
    fw::ModuleState state;
    commandPickLevel = newVal;
    return S_OK;
}
