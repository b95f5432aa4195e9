#pragma once
// Classes and functions of host.dll: exported when building it, imported by its users.
#ifdef ZQ_BUILDING_HOST
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
