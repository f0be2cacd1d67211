// What a simulated terminal is made from: its family and version, and the options of each of
// its subsystems. The command line sets it through the option table (OptionTable.h); a test
// sets it in code:
//
//   TerminalSimulator terminal({.family = 3, .version = 100, .records = 120});
#pragma once

#include <cstdint>

#include "standins/simulator/DeviceOptions.h"
#include "standins/simulator/NameOptions.h"
#include "standins/simulator/SimulatorFault.h"
#include "standins/simulator/SuperLogOptions.h"
#include "standins/simulator/UserOptions.h"

struct TerminalConfig {
  // The terminal (CommandLine.cpp).
  uint32_t family = 3;
  uint32_t version = 0;
  // The general log (LogOptions.cpp).
  uint32_t records = 100;
  bool extendedModes = false;  // the final reply of a read carries 1000
  // The terminal.
  uint64_t deviceId = 0;  // a peer-to-peer introduction must name it (0: any id)
  // Faults (FaultOptions.cpp).
  SimulatorFault fault = SimulatorFault::kNone;
  uint32_t faultBytes = 0;
  uint32_t faultEvery = 0;  // the fault fires at every K-th transfer; 0: once, at the first
  // Names (NameOptions.cpp).
  NameOptions names = {};
  // The super log (SuperLogOptions.cpp).
  SuperLogOptions superLog{};
  // The user table (UserOptions.cpp).
  UserOptions users = {};
  // Device management (DeviceOptions.cpp).
  DeviceOptions device{};
  // Each further subsystem adds one member here: a struct of its options declared in a header
  // of its own (e.g. `UserOptions users;` from UserOptions.h), after the fields above, whose
  // order the callers' designated initializers rely on.
};
