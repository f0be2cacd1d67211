// The logs a simulated terminal keeps for the run: the general log, family 8's extended log
// (the same records in a layout of its own) and the general log's read mark.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "standins/simulator/TerminalConfig.h"
#include "standins/simulator/TerminalProfile.h"

// One log's records. The bytes are never changed in place: a command that changes the log
// puts new bytes in, so that a read still sending the old ones keeps them to its end.
struct LogRecords {
  LogProfile profile{};
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  uint32_t count = 0;
};

struct LogState {
  explicit LogState(const TerminalConfig& config);

  LogRecords general;
  LogRecords extended;  // family 8 only; no records elsewhere
  // The last general-log record already read (records counted from 1), moved by new-records
  // reads; command 262 answers it for the extended log too.
  uint32_t generalMark = 0;
};
