// The OLE Automation types and calls of the host boundary: BSTR, VARIANT and SAFEARRAY. On
// Windows these are the system's own. Elsewhere the library provides them with the Windows
// memory layouts (platform/linux/OleAutomation.cpp), declared in the public header and exported
// so that a host can build its arguments with the calls it knows.
#pragma once

#include "ORVEXDLL.h"
