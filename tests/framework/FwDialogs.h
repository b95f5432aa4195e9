// Dialog resources of the framework tests, in the test exe and in fwtest_res.dll.
#pragma once
#define IDD_FW_FORM 7101
#define IDD_FW_TALL 7102
#define IDD_FW_MODELESS 7103  // fwtest_res.dll only
#define IDC_FW_CLOSE 1002
