/*
 * Carries out link operations as frame exchanges on the channel and reduces each outcome to 1 or
 * 0. The operations hand their work as a lambda to Run, which holds the mutex for the whole
 * exchange, waits included, and sets broken_ at the first failure; from then on Run returns 0
 * without touching the channel. Shutdown takes no lock, so it can interrupt an operation that
 * holds it.
 */
#include "standins/RAVELCOM/TerminalLink.h"

#include "core/LittleEndian.h"

namespace {

// Adds one millisecond per whole KiB: 10 MiB gives 5000 + 10240 = 15240 ms.
LinkDeadline SendDeadline(uint32_t length) {
  return DeadlineAfter(kSendTimeoutMs + length / 1024);
}

}  // namespace

template <typename Operation>
int32_t TerminalLink::Run(Operation operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (broken_.load()) return 0;
  if (operation()) return 1;
  broken_.store(true);
  return 0;
}

bool TerminalLink::Usable() {
  // A send to a peer that has closed its end would succeed into the socket's buffer; it is
  // refused here instead, so that the caller learns at once that the terminal is gone.
  return !channel_->PeerClosed();
}

int32_t TerminalLink::SendCommand(uint32_t code, uint32_t p1, uint32_t p2, uint32_t timeoutMs) {
  return Run([&] {
    uint8_t payload[kCommandPayloadSize];
    WriteU32(payload, code);
    WriteU32(payload + 4, p1);
    WriteU32(payload + 8, p2);
    return Usable() && SendFixedFrame(*channel_, FrameKind::kCommand, payload, sizeof payload,
                                      DeadlineAfter(timeoutMs));
  });
}

int32_t TerminalLink::ReceiveReply(uint32_t* status, uint32_t* value, uint32_t timeoutMs) {
  return Run([&] {
    uint8_t payload[kReplyPayloadSize];
    if (!ReceiveFixedFrame(*channel_, FrameKind::kReply, payload, sizeof payload,
                           DeadlineAfter(timeoutMs))) {
      return false;
    }
    if (status != nullptr) *status = ReadU32(payload);
    if (value != nullptr) *value = ReadU32(payload + 4);
    return true;
  });
}

int32_t TerminalLink::SendBlock(FrameKind kind, const void* data, uint32_t length,
                                const BlockProgress& progress) {
  return Run([&] {
    // The leading :: picks the free function; without it the name would find this member.
    return Usable() && ::SendBlock(*channel_, kind, data, length, SendDeadline(length), progress);
  });
}

int32_t TerminalLink::ReceiveBlock(FrameKind kind, void* data, uint32_t length, uint32_t timeoutMs,
                                   const BlockProgress& progress) {
  return Run([&] {
    return ::ReceiveBlock(*channel_, kind, data, length, DeadlineAfter(timeoutMs), progress);
  });
}

int32_t TerminalLink::Introduce(uint32_t idLow, uint32_t idHigh, uint32_t timeoutMs,
                                uint32_t* value) {
  return Run([&] {
    uint8_t hello[kHelloPayloadSize];
    WriteU32(hello, idLow);
    WriteU32(hello + 4, idHigh);
    // One deadline covers both frames, so time spent sending is taken from the wait for the
    // answer.
    const LinkDeadline deadline = DeadlineAfter(timeoutMs);
    uint8_t reply[kReplyPayloadSize];
    if (!SendFixedFrame(*channel_, FrameKind::kHello, hello, sizeof hello, deadline) ||
        !ReceiveFixedFrame(*channel_, FrameKind::kReply, reply, sizeof reply, deadline)) {
      return false;
    }
    if (value != nullptr) *value = ReadU32(reply + 4);
    // Only the low 16 bits decide: 0x00000001 accepts, 0x00010000 refuses. A refusal counts as a
    // failed operation, so Run breaks the link, though `value` is already written.
    return (ReadU32(reply) & 0xFFFF) != 0;
  });
}

void TerminalLink::Shutdown() {
  // Set before the channel is shut, so that an operation queued on the mutex finds the link broken
  // when its turn comes.
  broken_.store(true);
  channel_->Shutdown();
}
