#pragma once
// Everything the host offers the library.
#include "HostObjectModel.h"
#include "HostServices.h"
#include "HostWindows.h"
