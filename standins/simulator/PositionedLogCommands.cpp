// The positioned reads: 496 (the general log), 497 (the super log) and, on family 8, 500 (the
// extended general log). Each takes an 8-byte position block after the command: the first record
// wanted (counted from 1) and the most records to send. A first record of 0, or past the one
// after the last, is refused with the value 1 (an invalid position); otherwise the reply announces
// the records that exist from there, and when there are any the split header, the two parts and
// the host's echo follow; the final reply ends it. A positioned read leaves the read marks.
//
// The records go out in the positioned read's own record size, which for some families differs
// from their log's: each record of the log is then cut to it, or filled out with zero bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/LogState.h"
#include "standins/simulator/RecordTransfer.h"
#include "standins/simulator/Session.h"
#include "standins/simulator/SuperLogState.h"

namespace {

constexpr uint32_t kGeneralLogAtPosition = 496;
constexpr uint32_t kSuperLogAtPosition = 497;
constexpr uint32_t kExtendedLogAtPosition = 500;
constexpr uint32_t kInvalidPosition = 1;

// The record sizes of the positioned reads by family and version.
uint32_t GeneralRecordSize(uint32_t family, uint32_t version) {
  if (family == 12) return 24;
  if (family == 3 || family == 13) return version == 786 ? 13 : version == 1042 ? 16 : 9;
  if (family == 4) return 9;
  return family == 8 && version == 1 ? 16 : 12;
}

uint32_t SuperRecordSize(uint32_t family, uint32_t version) {
  if (family == 12) return 28;
  if (family == 3 || family == 13) return version == 786 ? 20 : version == 1042 ? 26 : 12;
  if (family == 4) return 12;
  return family == 8 && version == 1 ? 24 : 16;
}

struct LogView {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  uint32_t count;
  uint32_t recordSize;
};

// Answers one positioned read of `log` in records of `size` bytes.
bool ReadAtPosition(Session& session, const LogView& log, uint32_t size) {
  uint8_t position[8];
  if (!session.ReceiveData(position, sizeof position)) return false;
  const uint32_t start = ReadU32(position);
  const uint32_t wanted = ReadU32(position + 4);
  if (start == 0 || start - 1 > log.count) return session.Reply(0, kInvalidPosition);
  const uint32_t first = start - 1;
  const uint32_t n = std::min(wanted, log.count - first);
  if (n == 0) return session.Reply(1, 0) && session.Reply(1, 0);

  // The records in the read's size (a copy; the log's bytes stay as they are).
  std::vector<uint8_t> records(static_cast<size_t>(n) * size, 0);
  const uint32_t kept = std::min(size, log.recordSize);
  for (uint32_t i = 0; i < n; ++i) {
    std::memcpy(records.data() + static_cast<size_t>(i) * size,
                log.bytes->data() + static_cast<size_t>(first + i) * log.recordSize, kept);
  }
  session.BeginTransfer();
  if (!session.Reply(1, n)) return false;
  if (!SendRecords(session, records.data(), n, size, true)) return false;
  uint32_t echoed = 0;
  return session.ReceiveU32(&echoed) && session.Reply(1, 0);
}

bool GeneralLogAtPosition(Session& session, const TerminalCommand&) {
  LogView log;
  {
    TerminalState::Locked state = session.State();
    const LogRecords& general = state.Get<LogState>().general;
    log = {general.bytes, general.count, general.profile.recordSize};
  }
  const TerminalConfig& config = session.Config();
  return ReadAtPosition(session, log, GeneralRecordSize(config.family, config.version));
}

bool SuperLogAtPosition(Session& session, const TerminalCommand&) {
  LogView log;
  {
    TerminalState::Locked state = session.State();
    const SuperLogState& super = state.Get<SuperLogState>();
    log = {super.bytes, super.count, super.profile.recordSize};
  }
  const TerminalConfig& config = session.Config();
  return ReadAtPosition(session, log, SuperRecordSize(config.family, config.version));
}

bool ExtendedLogAtPosition(Session& session, const TerminalCommand&) {
  uint8_t position[8];
  if (session.Config().family != 8) {
    return session.ReceiveData(position, sizeof position) && session.Refuse();
  }
  LogView log;
  {
    TerminalState::Locked state = session.State();
    const LogRecords& extended = state.Get<LogState>().extended;
    log = {extended.bytes, extended.count, extended.profile.recordSize};
  }
  return ReadAtPosition(session, log, log.recordSize);
}

const CommandRow kRows[] = {
    {kGeneralLogAtPosition, GeneralLogAtPosition},
    {kSuperLogAtPosition, SuperLogAtPosition},
    {kExtendedLogAtPosition, ExtendedLogAtPosition},
};

const CommandRows kPositionedLogCommands(kRows);

}  // namespace
