/*
 * Translates faults to and from their names, decides at which transfers a configured fault fires,
 * and puts the spoilt bytes on the wire. The senders return nothing and ignore or stop at a failed
 * send, since the connection is not usable afterwards anyway.
 */
#include "standins/simulator/SimulatorFault.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "standins/RAVELCOM/LinkFrame.h"

namespace {

constexpr uint32_t kStepTimeoutMs = 5000;

struct FaultRow {
  SimulatorFault fault;
  const char* name;
};

constexpr FaultRow kFaults[] = {
    {SimulatorFault::kNone, "none"},
    {SimulatorFault::kCloseMidBulk, "close-mid-bulk"},
    {SimulatorFault::kStallMidBulk, "stall-mid-bulk"},
    {SimulatorFault::kMalformedReply, "malformed-reply"},
    {SimulatorFault::kOversizedBulk, "oversized-bulk"},
};

}  // namespace

const char* FaultName(SimulatorFault fault) {
  for (const FaultRow& row : kFaults) {
    if (row.fault == fault) return row.name;
  }
  return "none";
}

bool FaultFromName(const char* name, SimulatorFault* fault) {
  for (const FaultRow& row : kFaults) {
    if (std::strcmp(row.name, name) == 0) {
      *fault = row.fault;
      return true;
    }
  }
  return false;
}

bool FaultFiresAt(uint32_t transfer, uint32_t every) {
  // With `every` 3 transfers 3, 6 and 9 fire; 0 is tested first, which also keeps it out of the
  // modulo.
  return every == 0 ? transfer == 1 : transfer % every == 0;
}

void SendMalformedReply(LinkChannel& channel) {
  // As long as a whole reply frame, with zeros after the four bytes given.
  const uint8_t garbage[kFrameHeaderSize + kReplyPayloadSize] = {0xDE, 0xAD, 0xBE, 0xEF};
  channel.SendAll(garbage, sizeof garbage, DeadlineAfter(kStepTimeoutMs));
}

void SendFaultyBulk(LinkChannel& channel, SimulatorFault fault, uint32_t faultBytes,
                    const uint8_t* data, uint32_t length) {
  faultBytes = std::min(faultBytes, kMaxFaultBytes);
  if (fault == SimulatorFault::kOversizedBulk) {
    // Compared by subtraction because the sum itself could wrap; a length too near the 32-bit
    // limit is held at that limit.
    const uint32_t longer = length <= UINT32_MAX - faultBytes ? length + faultBytes : UINT32_MAX;
    std::vector<uint8_t> bigger(longer, 0xEE);
    SendBlock(channel, FrameKind::kBulk, bigger.data(), longer, DeadlineAfter(kStepTimeoutMs));
    return;
  }
  // The block's chunks as they would go, up to `faultBytes` bytes of payload.
  const uint32_t cut = std::min(faultBytes, length);
  // At least 1, because a chunk size of 0 would never advance `sent` and the loop would not end.
  const uint32_t size = std::clamp(channel.ChunkSize(), 1u, kMaxChunkSize);
  uint32_t sent = 0;
  // The body runs once even when `cut` is 0, so the host still sees a header that announces the
  // block.
  do {
    const uint32_t chunk = std::min(length - sent, size);
    uint8_t header[kFrameHeaderSize];
    EncodeFrameHeader(FrameHeader{FrameKind::kBulk, chunk, length, sent}, header);
    // The header announces the full chunk but the payload may stop short: with length 3000, chunks
    // of 1024 and a cut at 1500, the second header says 1024 and 476 bytes follow.
    const uint32_t part = std::min(chunk, cut - sent);
    if (!channel.SendAll(header, sizeof header, DeadlineAfter(kStepTimeoutMs)) ||
        !channel.SendAll(data + sent, part, DeadlineAfter(kStepTimeoutMs))) {
      return;
    }
    sent += part;
  } while (sent < cut);
  if (fault == SimulatorFault::kStallMidBulk) {
    // Hold the connection open until the host closes it or the simulator stops.
    uint8_t byte;
    while (channel.ReceiveAll(&byte, 1, DeadlineAfter(kStepTimeoutMs))) {
    }
  }
}
