// The general log as the device commands see it: its record count for the status command, and
// its emptying by the clearing commands (the extended log of family 8 holds the same records and
// goes with it).
#include <memory>
#include <vector>

#include "standins/simulator/LogState.h"
#include "standins/simulator/StoredData.h"

namespace {

uint32_t GeneralLogRecords(TerminalState::Locked& state) {
  return state.Get<LogState>().general.count;
}

// New, empty record bytes: a read still sending the old ones keeps them to its end.
void EmptyLog(LogRecords& log) {
  log.bytes = std::make_shared<const std::vector<uint8_t>>();
  log.count = 0;
}

void EmptyGeneralLog(TerminalState::Locked& state) {
  LogState& logs = state.Get<LogState>();
  EmptyLog(logs.general);
  EmptyLog(logs.extended);
  logs.generalMark = 0;
}

const StatusCountRow kCounts[] = {{kStatusGeneralLogRecords, GeneralLogRecords}};
const StatusCountRows kGeneralLogCounts(kCounts);

const ClearingRow kClearing[] = {{StoredData::kGeneralLog, EmptyGeneralLog}};
const ClearingRows kGeneralLogClearing(kClearing);

}  // namespace
