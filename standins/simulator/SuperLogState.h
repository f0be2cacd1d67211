// The super log a simulated terminal keeps for the run, and its own read mark.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "standins/simulator/GeneratedSuperLog.h"
#include "standins/simulator/TerminalConfig.h"

struct SuperLogState {
  explicit SuperLogState(const TerminalConfig& config);

  SuperLogProfile profile{};
  // Never changed in place: a read still sending the old bytes keeps them to its end.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  uint32_t count = 0;
  // The last super-log record already read (records counted from 1), moved by new-records reads.
  uint32_t mark = 0;
};
