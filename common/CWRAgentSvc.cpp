/*
 * Keeps the process's one view of the shared block and runs each command on it through a
 * short-lived CWRAgentRequest. Instance() calls Init() until the block is mapped, and Execute()
 * answers 0 until then.
 */
#include "common/CWRAgentSvc.h"

#include "common/CWRAgentRequest.h"

namespace {

const UINT kAgentMessage = ::RegisterWindowMessageA(CWRAgentSvc::kMessageName);
char g_szPathSeparator[64] = "";

}  // namespace

UINT CWRAgentSvc::Message() { return kAgentMessage; }

std::string_view CWRAgentSvc::PathSeparator() { return g_szPathSeparator; }

CWRAgentSvc& CWRAgentSvc::Instance() {
    static CWRAgentSvc agent;
    if (!agent.m_bInitialised) agent.Init();
    return agent;
}

void CWRAgentSvc::Init() {
    m_hMapping.reset(::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          DWORD(CWRAgentRequest::kBlockSize), kBlockName));
    if (m_hMapping) {
        m_pBlock.reset(::MapViewOfFile(m_hMapping.get(), FILE_MAP_WRITE, 0, 0, CWRAgentRequest::kBlockSize));
        // The flag is set only once both the mapping and its view exist. Without a view the
        // mapping is dropped as well, so the next Instance() call starts again from the beginning.
        if (m_pBlock) m_bInitialised = true;
        else m_hMapping.reset();
    }
    ::GetPrivateProfileStringA("WrCfg", "HL_TREEVIEW_PATH_SEPARATOR_STRING", ";", g_szPathSeparator,
                               sizeof g_szPathSeparator, "wrun.ini");
}

LRESULT CWRAgentSvc::Execute(WPARAM command, CGXGridCore* grid) {
    if (!m_bInitialised) return 0;
    const CWRAgentRequest::Block block(static_cast<std::byte*>(m_pBlock.get()), CWRAgentRequest::kBlockSize);
    return CWRAgentRequest(block, grid).Run(command);
}
