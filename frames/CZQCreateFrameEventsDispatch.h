#pragma once
// The dispatch part of the host's create-frame event interface (see CZQVtableDispatch).
#include "HostApi.h"
#include "frames/CZQVtableDispatch.h"

using CZQCreateFrameEventsDispatch = CZQVtableDispatch<ICCoCreateFrameEvents>;
