// The super log's options (SuperLogOptions.cpp), a member of TerminalConfig.
#pragma once

#include <cstdint>

struct SuperLogOptions {
  uint32_t records = 100;  // super-log records generated for the run
};
