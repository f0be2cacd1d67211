/*
 * Runs the steps of one connection over its channel and keeps the session in the terminal's list,
 * guarded by sessionsMutex_, from construction to destruction. BeginTransfer may arm a fault, and
 * the next Reply or SendBulk that it concerns uses it up and returns false, so handlers must stop
 * at a false result.
 */
#include "standins/simulator/Session.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/simulator/SimulatedTerminal.h"

namespace {

// How often a hold looks whether the host has closed the connection.
constexpr auto kHoldSlice = std::chrono::milliseconds(50);

// Computed anew for each step, so the limit applies to a single send or receive and not to the
// whole command.
LinkDeadline StepDeadline() {
  return DeadlineAfter(Session::kStepTimeoutMs);
}

}  // namespace

Session::Session(const SimulatedTerminal& terminal, LinkChannel& channel)
    : terminal_(terminal), channel_(channel) {
  std::lock_guard<std::mutex> lock(terminal_.sessionsMutex_);
  terminal_.sessions_.push_back(this);
}

Session::~Session() {
  {
    // The session leaves the list before its parts are destroyed, and the block ends the lock
    // before those destructors run.
    std::lock_guard<std::mutex> lock(terminal_.sessionsMutex_);
    std::erase(terminal_.sessions_, this);
  }
  for (const LocalPart& part : locals_) {
    part.destroy(part.object);
  }
}

const TerminalConfig& Session::Config() const {
  return terminal_.Config();
}

TerminalState::Locked Session::State() const {
  return terminal_.Lock();
}

bool Session::Reply(uint32_t status, uint32_t value) {
  // Only the malformed-reply fault fires here; any other stays armed for SendBulk. It is disarmed
  // first, so it fires once.
  if (armed_ == SimulatorFault::kMalformedReply) {
    armed_ = SimulatorFault::kNone;
    SendMalformedReply(channel_);
    return false;
  }
  uint8_t payload[kReplyPayloadSize];
  WriteU32(payload, status);
  WriteU32(payload + 4, value);
  return SendFixedFrame(channel_, FrameKind::kReply, payload, sizeof payload, StepDeadline());
}

bool Session::SendData(const void* data, uint32_t length) {
  return SendBlock(channel_, FrameKind::kData, data, length, StepDeadline());
}

bool Session::SendU32(uint32_t value) {
  uint8_t bytes[4];
  WriteU32(bytes, value);
  return SendData(bytes, sizeof bytes);
}

bool Session::ReceiveData(void* data, uint32_t length) {
  return ReceiveBlock(channel_, FrameKind::kData, data, length, StepDeadline());
}

bool Session::ReceiveU32(uint32_t* value) {
  uint8_t bytes[4];
  if (!ReceiveData(bytes, sizeof bytes)) return false;
  *value = ReadU32(bytes);
  return true;
}

bool Session::SendBulk(const void* data, uint32_t length) {
  // A malformed-reply fault is left armed for the next reply, and this block is then sent
  // normally.
  if (armed_ != SimulatorFault::kNone && armed_ != SimulatorFault::kMalformedReply) {
    const SimulatorFault fault = armed_;
    armed_ = SimulatorFault::kNone;
    SendFaultyBulk(channel_, fault, Config().faultBytes, static_cast<const uint8_t*>(data), length);
    return false;
  }
  return SendBlock(channel_, FrameKind::kBulk, data, length, StepDeadline());
}

bool Session::ReceiveBulk(void* data, uint32_t length) {
  return ReceiveBlock(channel_, FrameKind::kBulk, data, length, StepDeadline());
}

void Session::BeginTransfer() {
  armed_ = terminal_.FaultOfNextTransfer();
}

// Waits in slices and checks at each turn for an ended connection, the time limit and a closed
// peer. A hold of 120 ms with no early wake-up waits about 50, 50 and 20 ms. Zero milliseconds
// returns true at once unless the connection has ended.
bool Session::Hold(uint32_t milliseconds) {
  const LinkDeadline until = DeadlineAfter(milliseconds);
  std::unique_lock<std::mutex> lock(terminal_.sessionsMutex_);
  for (;;) {
    if (ended_) return false;
    const LinkDeadline now = LinkClock::now();
    if (now >= until) return true;
    // The mutex is shared by the terminal's sessions, so it is released while the channel is
    // examined.
    lock.unlock();
    const bool closed = channel_.PeerClosed();
    lock.lock();
    if (closed) return false;
    // The slice bounds how late a closed peer is noticed, and also the delay when a notification
    // came while the lock was released.
    terminal_.sessionsEnded_.wait_for(lock, std::min<LinkClock::duration>(until - now, kHoldSlice));
  }
}

void Session::EndAllConnections() {
  terminal_.EndConnections();
}
