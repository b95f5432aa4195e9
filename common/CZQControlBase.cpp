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
    // A second start while the command is in force would read our own level back and
    // lose the viewers' level for good.
    if (!commandApplied) savedPickLevel = ControlLevelFromHost(viewers.GetPickLevel());
    commandApplied = true;
    if (commandPickLevel != savedPickLevel)
        viewers.SetPickLevel(static_cast<eAppGVPickLevel>(HostLevelFromControl(commandPickLevel)));
}

void CZQControlBase::RestorePickLevel() {
    commandApplied = false;
    if (savedPickLevel == 0 || savedPickLevel == commandPickLevel) return;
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
