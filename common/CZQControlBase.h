#pragma once
// Mix-in of the visual controls that lets the hosting form choose the pick level the host's
// graphic viewers use while the control waits for a pick, and gives the viewers their own
// level back when the control lets go.
//
// Control numbering of levels: 1, 2, 3 (host 1, 0, 2); 0 means "none".
#include <windows.h>

class CZQControlBase {
public:
    CZQControlBase() = default;
    virtual ~CZQControlBase();

    // When the control starts waiting for a pick.
    void ApplyCommandPickLevel();
    // When the control stops waiting for a pick.
    void RestorePickLevel();

    // Bodies of the controls' commandPickLevel property (any value is stored as given).
    HRESULT get_commandPickLevel(long* pVal);
    HRESULT put_commandPickLevel(long newVal);

    static int ControlLevelFromHost(int hostLevel);
    static int HostLevelFromControl(int controlLevel);

protected:
    long savedPickLevel = 0;    // the viewers' own level; 0: nothing saved
    long commandPickLevel = 0;  // the level asked for while picking; 0: no command
    // A commanded level was set on the viewers and not yet undone: their current level is
    // ours, savedPickLevel theirs.
    bool commandApplied = false;
};
