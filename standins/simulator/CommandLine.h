// The command line of orvex-simulator: the program's own options (the terminal's family,
// version and device id, the port, the lifetime, --help) and every subsystem's registered
// ones (OptionTable.h).
#pragma once

#include <cstdint>
#include <string>

#include "standins/simulator/TerminalConfig.h"

struct SimulatorCommandLine {
  TerminalConfig config;
  uint16_t port = 0;               // 0: a free port chosen by the system
  uint32_t lifetimeSeconds = 600;  // the program stops by itself after this long
  bool help = false;
};

// Parses the `count` arguments after the program's name. False on an unknown option, a missing
// value or a refused one, with `error` saying which.
bool ParseCommandLine(int count, const char* const* args, SimulatorCommandLine* line,
                      std::string* error);

// What --help prints: a line for every option.
std::string HelpText();
