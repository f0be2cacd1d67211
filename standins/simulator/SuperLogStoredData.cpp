// The super log as the device commands see it: its record count for the status command, and its
// emptying (with its read mark) by the clearing commands.
#include <memory>
#include <vector>

#include "standins/simulator/StoredData.h"
#include "standins/simulator/SuperLogState.h"

namespace {

uint32_t SuperLogRecords(TerminalState::Locked& state) {
  return state.Get<SuperLogState>().count;
}

// New, empty record bytes: a read still sending the old ones keeps them to its end.
void EmptySuperLog(TerminalState::Locked& state) {
  SuperLogState& log = state.Get<SuperLogState>();
  log.bytes = std::make_shared<const std::vector<uint8_t>>();
  log.count = 0;
  log.mark = 0;
}

const StatusCountRow kCounts[] = {{kStatusSuperLogRecords, SuperLogRecords}};
const StatusCountRows kSuperLogCounts(kCounts);

const ClearingRow kClearing[] = {{StoredData::kSuperLog, EmptySuperLog}};
const ClearingRows kSuperLogClearing(kClearing);

}  // namespace
