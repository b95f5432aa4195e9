#include "MultiListWndSupport.h"
