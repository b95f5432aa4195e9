// The library's application object: starts and stops the grid kit, COM and the COM module.
#pragma once
#include "framework/WinApp.h"

class CZQControlsApp : public fw::WinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};
