// The general-log commands: 262 (total and read mark), 263 (the general log: its count, or a
// read of records) and, on family 8, 297 (the extended log).
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/LogState.h"
#include "standins/simulator/RecordTransfer.h"
#include "standins/simulator/Session.h"

namespace {

constexpr uint32_t kLogStatusCommand = 262;
constexpr uint32_t kLogReadCommand = 263;
constexpr uint32_t kExtendedLogReadCommand = 297;
constexpr uint32_t kExtendedModeMark = 1000;

// The terminal side of a read of `count` records: the start block, the reply with the number
// sent, the records in one or two parts, the echo and the final reply. A new-records read moves
// the read mark past what it sent.
bool ReadRecords(Session& session, bool extended, uint32_t count, bool newOnly) {
  uint32_t start = 0;
  if (!session.ReceiveU32(&start)) return false;
  LogRecords log;
  {
    TerminalState::Locked state = session.State();
    LogState& logs = state.Get<LogState>();
    log = extended ? logs.extended : logs.general;
  }
  const uint32_t first = start == 0 ? 0 : start - 1;
  const uint32_t available = first < log.count ? log.count - first : 0;
  const uint32_t n = count < available ? count : available;
  const uint32_t size = log.profile.recordSize;

  session.BeginTransfer();
  if (!session.Reply(1, n)) return false;
  const uint8_t* records = log.bytes->data() + (n == 0 ? 0 : static_cast<size_t>(first) * size);
  if (!SendRecords(session, records, n, size, log.profile.twoPart)) return false;
  uint32_t echoed = 0;
  if (log.profile.echo && !session.ReceiveU32(&echoed)) return false;
  if (newOnly) session.State().Get<LogState>().generalMark = first + n;
  return session.Reply(1, session.Config().extendedModes ? kExtendedModeMark : 0);
}

bool LogStatus(Session& session, const TerminalCommand&) {
  uint32_t total = 0;
  uint32_t mark = 0;
  {
    TerminalState::Locked state = session.State();
    LogState& logs = state.Get<LogState>();
    total = logs.general.count;
    mark = logs.generalMark;
  }
  return session.Reply(1, total) && session.SendU32(mark);
}

// Parameter 1 of 0 asks for the number of records; otherwise parameter 2 records are read,
// the new ones only right after a 262.
bool ReadLog(Session& session, const TerminalCommand& command, bool extended) {
  if (command.p1 == 0) {
    uint32_t total = 0;
    {
      TerminalState::Locked state = session.State();
      LogState& logs = state.Get<LogState>();
      total = extended ? logs.extended.count : logs.general.count;
    }
    return session.Reply(1, total);
  }
  return ReadRecords(session, extended, command.p2, command.previousCode == kLogStatusCommand);
}

bool GeneralLogRead(Session& session, const TerminalCommand& command) {
  return ReadLog(session, command, false);
}

bool ExtendedLogRead(Session& session, const TerminalCommand& command) {
  if (session.Config().family != 8) return session.Refuse();
  return ReadLog(session, command, true);
}

const CommandRow kRows[] = {
    {kLogStatusCommand, LogStatus},
    {kLogReadCommand, GeneralLogRead},
    {kExtendedLogReadCommand, ExtendedLogRead},
};

const CommandRows kLogCommands(kRows);

}  // namespace
