/*
 * Answers a host's frames on a channel one at a time. The header is read and checked, then its
 * kind decides whether a payload is dropped, a hello is matched against the configured device id,
 * or a command goes to its handler from the command table. A failure in the middle of a frame ends
 * the connection, because the next read would no longer begin at a frame boundary. The serving
 * methods are const, so what the connections share (state, transfer count, session list) is
 * mutable.
 */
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
    // A payload of 10000 bytes is read as 4096, 4096 and 1808, each piece with a fresh timeout; a
    // length of 0 reads nothing and succeeds.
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
    // Set under the mutex and before the wake-up below, so that a hold which checks it under the
    // same mutex cannot miss it.
    session->ended_ = true;
    session->channel_.Shutdown();
  }
  sessionsEnded_.notify_all();
}

SimulatorFault SimulatedTerminal::FaultOfNextTransfer() const {
  // fetch_add returns the old value, so the first transfer is number 1. Transfers are counted even
  // with no fault configured, and connections running at once get different numbers.
  const uint32_t transfer = transfers_.fetch_add(1) + 1;
  if (config_.fault == SimulatorFault::kNone || !FaultFiresAt(transfer, config_.faultEvery)) {
    return SimulatorFault::kNone;
  }
  return config_.fault;
}

void SimulatedTerminal::Serve(LinkChannel& channel, uint32_t idleMs) const {
  Session session(*this, channel);
  while (ServeFrame(session, idleMs) == ServeOutcome::kServed) {
  }
}

ServeOutcome SimulatedTerminal::ServeFrame(Session& session, uint32_t waitMs) const {
  LinkChannel& channel = session.Channel();
  // The first byte alone, so that a wait that ends with nothing read leaves the stream in step.
  uint8_t bytes[kFrameHeaderSize];
  if (!channel.ReceiveAll(bytes, 1, DeadlineAfter(waitMs))) {
    return channel.PeerClosed() ? ServeOutcome::kEnded : ServeOutcome::kIdle;
  }
  FrameHeader header{};
  // The rest of the header gets the step timeout, not `waitMs`: once a first byte has come, a
  // stall is a broken frame and no longer idleness.
  if (!channel.ReceiveAll(bytes + 1, sizeof bytes - 1, DeadlineAfter(Session::kStepTimeoutMs)) ||
      ParseFrameHeader(bytes, &header) != FrameError::kNone) {
    return ServeOutcome::kEnded;
  }
  session.StartCommand();
  if (header.kind == FrameKind::kData || header.kind == FrameKind::kBulk) {
    return SkipPayload(channel, header.chunkLength) ? ServeOutcome::kServed : ServeOutcome::kEnded;
  }
  if (header.kind == FrameKind::kHello) {
    uint8_t id[kHelloPayloadSize];
    if (!ReceiveFixedPayload(channel, header, FrameKind::kHello, id, sizeof id,
                             DeadlineAfter(Session::kStepTimeoutMs))) {
      return ServeOutcome::kEnded;
    }
    // A configured id of 0 accepts any host. A refused host still gets its reply, with zeros,
    // before the connection ends.
    const bool accepted = config_.deviceId == 0 || config_.deviceId == ReadU64(id);
    const bool replied = session.Reply(accepted ? 1 : 0, accepted ? 1 : 0);
    return replied && accepted ? ServeOutcome::kServed : ServeOutcome::kEnded;
  }
  uint8_t payload[kCommandPayloadSize];
  if (!ReceiveFixedPayload(channel, header, FrameKind::kCommand, payload, sizeof payload,
                           DeadlineAfter(Session::kStepTimeoutMs))) {
    return ServeOutcome::kEnded;
  }
  // Built before previousCode_ is overwritten, so the handler sees the command before its own: a
  // 261 sent right after a 260 finds 260 there.
  const TerminalCommand command{ReadU32(payload), ReadU32(payload + 4), ReadU32(payload + 8),
                                session.previousCode_};
  session.previousCode_ = command.code;
  const CommandHandler handler = FindCommand(command.code);
  const bool goesOn = handler != nullptr ? handler(session, command) : session.Refuse();
  return goesOn ? ServeOutcome::kServed : ServeOutcome::kEnded;
}
