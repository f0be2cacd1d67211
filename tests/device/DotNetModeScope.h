// dotNetMode for the length of a test: the library sets it once and never clears it, so a test
// that sets it gives it back for the tests after it.
#pragma once

#include "ORVEXDLL.h"
#include "core/DotNetMode.h"

class DotNetModeScope {
 public:
  DotNetModeScope() { _DotNET(); }
  ~DotNetModeScope() { dotNetMode = 0; }
  DotNetModeScope(const DotNetModeScope&) = delete;
  DotNetModeScope& operator=(const DotNetModeScope&) = delete;
};
