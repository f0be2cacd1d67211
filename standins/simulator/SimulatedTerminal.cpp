#include "standins/simulator/SimulatedTerminal.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/LogState.h"
#include "standins/simulator/Session.h"

namespace {

// Reads and drops the payload of a block that arrives while a command is awaited (a command
// this terminal does not know may be followed by blocks).
bool SkipPayload(LinkChannel& channel, uint32_t length) {
  uint8_t scratch[4096];
  while (length != 0) {
    const uint32_t n = length < sizeof scratch ? length : sizeof scratch;
    if (!channel.ReceiveAll(scratch, n, DeadlineAfter(Session::kStepTimeoutMs))) return false;
    length -= n;
  }
  return true;
}

}  // namespace

SimulatedTerminal::SimulatedTerminal(const TerminalConfig& config)
    : config_(config),
      valid_(IdentificationWord(config.family, config.version).has_value()),
      state_(config) {}

uint32_t SimulatedTerminal::ReadMark() const {
  return Lock().Get<LogState>().generalMark;
}

void SimulatedTerminal::EndConnections() const {
  std::lock_guard<std::mutex> lock(sessionsMutex_);
  for (Session* session : sessions_) {
    session->ended_ = true;
    session->channel_.Shutdown();
  }
  sessionsEnded_.notify_all();
}

SimulatorFault SimulatedTerminal::FaultOfNextTransfer() const {
  const uint32_t transfer = transfers_.fetch_add(1) + 1;
  if (config_.fault == SimulatorFault::kNone || !FaultFiresAt(transfer, config_.faultEvery)) {
    return SimulatorFault::kNone;
  }
  return config_.fault;
}

void SimulatedTerminal::Serve(LinkChannel& channel, uint32_t idleMs) const {
  Session session(*this, channel);
  uint32_t previous = 0;
  for (;;) {
    FrameHeader header{};
    if (!ReceiveFrameHeader(channel, &header, DeadlineAfter(idleMs))) return;
    session.StartCommand();
    if (header.kind == FrameKind::kData || header.kind == FrameKind::kBulk) {
      if (!SkipPayload(channel, header.chunkLength)) return;
      continue;
    }
    if (header.kind == FrameKind::kHello) {
      uint8_t id[kHelloPayloadSize];
      if (!ReceiveFixedPayload(channel, header, FrameKind::kHello, id, sizeof id,
                               DeadlineAfter(Session::kStepTimeoutMs))) {
        return;
      }
      const bool accepted = config_.deviceId == 0 || config_.deviceId == ReadU64(id);
      if (!session.Reply(accepted ? 1 : 0, accepted ? 1 : 0) || !accepted) return;
      continue;
    }
    uint8_t payload[kCommandPayloadSize];
    if (!ReceiveFixedPayload(channel, header, FrameKind::kCommand, payload, sizeof payload,
                             DeadlineAfter(Session::kStepTimeoutMs))) {
      return;
    }
    const Command command{ReadU32(payload), ReadU32(payload + 4), ReadU32(payload + 8), previous};
    previous = command.code;
    const CommandHandler handler = FindCommand(command.code);
    if (!(handler != nullptr ? handler(session, command) : session.Refuse())) return;
  }
}
