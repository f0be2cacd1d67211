// The super-log commands: 260 (total and read mark) and 261 (the total, or a read of records
// from a start, both as its parameters).
#include <cstddef>
#include <memory>
#include <vector>

#include "standins/simulator/CommandTable.h"
#include "standins/simulator/RecordTransfer.h"
#include "standins/simulator/Session.h"
#include "standins/simulator/SuperLogState.h"

namespace {

constexpr uint32_t kSuperLogStatusCommand = 260;
constexpr uint32_t kSuperLogReadCommand = 261;

bool SuperLogStatus(Session& session, const TerminalCommand&) {
  uint32_t total = 0;
  uint32_t mark = 0;
  {
    TerminalState::Locked state = session.State();
    SuperLogState& log = state.Get<SuperLogState>();
    total = log.count;
    mark = log.mark;
  }
  return session.Reply(1, total) && session.SendU32(mark);
}

// Parameter 1 of 0 asks for the number of records; otherwise it is the first record wanted
// (counted from 1) and parameter 2 how many: the reply announces those that exist, the records
// follow, then the host's echo (not for family 1) and the final reply. Right after a 260 on the
// same connection the read mark moves past the records sent.
bool SuperLogRead(Session& session, const TerminalCommand& command) {
  SuperLogProfile profile{};
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  uint32_t count = 0;
  {
    TerminalState::Locked state = session.State();
    SuperLogState& log = state.Get<SuperLogState>();
    profile = log.profile;
    bytes = log.bytes;
    count = log.count;
  }
  if (command.p1 == 0) return session.Reply(1, count);
  const uint32_t first = command.p1 - 1;
  const uint32_t available = first < count ? count - first : 0;
  const uint32_t n = command.p2 < available ? command.p2 : available;
  const uint32_t size = profile.recordSize;

  session.BeginTransfer();
  if (!session.Reply(1, n)) return false;
  const uint8_t* records = bytes->data() + (n == 0 ? 0 : static_cast<size_t>(first) * size);
  if (!SendRecords(session, records, n, size, profile.twoPart)) return false;
  uint32_t echoed = 0;
  if (profile.echo && !session.ReceiveU32(&echoed)) return false;
  if (command.previousCode == kSuperLogStatusCommand) {
    session.State().Get<SuperLogState>().mark = first + n;
  }
  return session.Reply(1, 0);
}

const CommandRow kRows[] = {
    {kSuperLogStatusCommand, SuperLogStatus},
    {kSuperLogReadCommand, SuperLogRead},
};

const CommandRows kSuperLogCommands(kRows);

}  // namespace
