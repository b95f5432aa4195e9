#pragma once
// The test-automation agent: an outside tool sends the registered message to a grid window
// with a command number in wParam, after writing the command's input at the start of the
// named shared block, and reads the output from there once the message returns. One agent
// serves every grid window of the process; each message names its grid by its window.
#include <windows.h>

#include <string_view>

#include "framework/UniqueAny.h"

class CGXGridCore;

class CWRAgentSvc {
public:
    static constexpr char kMessageName[] = "WR_ST_SVC_MSG_STR";
    static constexpr char kBlockName[] = "ST2WR_IO_PARAM";

    // The registered message, taken when the module is loaded.
    static UINT Message();
    // The one agent, made on first use; until the shared block is mapped each call tries again.
    static CWRAgentSvc& Instance();
    // The separator setting read from the tool's ini file (no command uses it).
    static std::string_view PathSeparator();

    CWRAgentSvc(const CWRAgentSvc&) = delete;
    CWRAgentSvc& operator=(const CWRAgentSvc&) = delete;

    // Maps the shared block (made here, or opened when the tool made it first) and reads the ini setting.
    void Init();
    bool IsInitialised() const { return m_bInitialised; }
    // Runs one command against `grid` (null: only the version command answers); 0 while unmapped.
    LRESULT Execute(WPARAM command, CGXGridCore* grid);

private:
    CWRAgentSvc() = default;

    bool m_bInitialised = false;
    fw::UniqueHandle m_hMapping;
    fw::UniqueMapView m_pBlock;
};
