#include "standins/simulator/SimulatedTerminal.h"

#include <cstring>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/simulator/GeneratedLog.h"

namespace {

constexpr uint32_t kProbeCommand = 82;
constexpr uint32_t kLogStatusCommand = 262;
constexpr uint32_t kLogReadCommand = 263;
constexpr uint32_t kExtendedLogReadCommand = 297;
constexpr uint32_t kStepTimeoutMs = 5000;
constexpr uint32_t kExtendedModeMark = 1000;

bool Reply(LinkChannel& channel, uint32_t status, uint32_t value) {
  uint8_t payload[kReplyPayloadSize];
  WriteU32(payload, status);
  WriteU32(payload + 4, value);
  return SendFixedFrame(channel, FrameKind::kReply, payload, sizeof payload,
                        DeadlineAfter(kStepTimeoutMs));
}

bool SendU32Block(LinkChannel& channel, uint32_t value) {
  uint8_t bytes[4];
  WriteU32(bytes, value);
  return SendBlock(channel, FrameKind::kData, bytes, 4, DeadlineAfter(kStepTimeoutMs));
}

bool ReceiveU32Block(LinkChannel& channel, uint32_t* value) {
  uint8_t bytes[4];
  if (!ReceiveBlock(channel, FrameKind::kData, bytes, 4, DeadlineAfter(kStepTimeoutMs))) {
    return false;
  }
  *value = ReadU32(bytes);
  return true;
}

// Reads and drops the payload of a block that arrives while a command is awaited (a command
// this terminal does not know may be followed by blocks).
bool SkipPayload(LinkChannel& channel, uint32_t length) {
  uint8_t scratch[4096];
  while (length != 0) {
    const uint32_t n = length < sizeof scratch ? length : sizeof scratch;
    if (!channel.ReceiveAll(scratch, n, DeadlineAfter(kStepTimeoutMs))) return false;
    length -= n;
  }
  return true;
}

}  // namespace

SimulatedTerminal::SimulatedTerminal(const TerminalConfig& config)
    : config_(config), word_(IdentificationWord(config.family, config.version)) {
  log_.profile = GeneralLogProfile(config.family, config.version);
  log_.bytes = GenerateLog(log_.profile.layout, config.records);
  log_.count = config.records;
  if (config.family == 8) {
    extendedLog_.profile = ExtendedLogProfile();
    extendedLog_.bytes = GenerateLog(extendedLog_.profile.layout, config.records);
    extendedLog_.count = config.records;
  } else {
    extendedLog_.profile = log_.profile;
    extendedLog_.count = 0;
  }
}

uint32_t SimulatedTerminal::ReadMark() const {
  std::lock_guard<std::mutex> lock(markMutex_);
  return readMark_;
}

// The terminal side of a read of `count` records: the start block, the reply with the number
// sent, the records in one or two parts, the echo and the final reply. A new-records read moves
// the read mark past what it sent (the plain and the extended log share one mark).
bool SimulatedTerminal::ReadRecords(LinkChannel& channel, const Log& log, uint32_t count,
                                    bool newOnly) const {
  uint32_t start = 0;
  if (!ReceiveU32Block(channel, &start)) return false;
  const uint32_t first = start == 0 ? 0 : start - 1;
  const uint32_t available = first < log.count ? log.count - first : 0;
  const uint32_t n = count < available ? count : available;
  const uint32_t size = log.profile.recordSize;

  const bool fault = config_.fault != SimulatorFault::kNone && !faultDone_.exchange(true);
  if (fault && config_.fault == SimulatorFault::kMalformedReply) {
    const uint8_t garbage[kFrameHeaderSize + kReplyPayloadSize] = {0xDE, 0xAD, 0xBE, 0xEF};
    channel.SendAll(garbage, sizeof garbage, DeadlineAfter(kStepTimeoutMs));
    return false;
  }
  if (!Reply(channel, 1, n)) return false;

  const uint8_t* records = log.bytes.data() + static_cast<size_t>(first) * size;
  auto sendPart = [&](const uint8_t* data, uint32_t length) {
    if (fault && (config_.fault == SimulatorFault::kCloseMidBulk ||
                  config_.fault == SimulatorFault::kStallMidBulk)) {
      uint8_t header[kFrameHeaderSize];
      const uint32_t cut = config_.faultBytes < length ? config_.faultBytes : length;
      const uint32_t chunk = length < channel.ChunkSize() ? length : channel.ChunkSize();
      EncodeFrameHeader(FrameHeader{FrameKind::kBulk, chunk, length, 0}, header);
      channel.SendAll(header, sizeof header, DeadlineAfter(kStepTimeoutMs));
      channel.SendAll(data, cut, DeadlineAfter(kStepTimeoutMs));
      if (config_.fault == SimulatorFault::kStallMidBulk) {
        // Hold the connection open until the host closes it or the simulator stops.
        uint8_t byte;
        while (channel.ReceiveAll(&byte, 1, DeadlineAfter(kStepTimeoutMs))) {
        }
      }
      return false;
    }
    if (fault && config_.fault == SimulatorFault::kOversizedBulk) {
      std::vector<uint8_t> bigger(static_cast<size_t>(length) + config_.faultBytes, 0xEE);
      SendBlock(channel, FrameKind::kBulk, bigger.data(), static_cast<uint32_t>(bigger.size()),
                DeadlineAfter(kStepTimeoutMs));
      return false;
    }
    return SendBlock(channel, FrameKind::kBulk, data, length, DeadlineAfter(kStepTimeoutMs));
  };
  if (log.profile.twoPart) {
    const uint32_t q = n / 3;
    const uint32_t p = n - q;
    uint8_t split[8];
    WriteU32(split, p);
    WriteU32(split + 4, q);
    if (!SendBlock(channel, FrameKind::kData, split, 8, DeadlineAfter(kStepTimeoutMs))) {
      return false;
    }
    if (p != 0 && !sendPart(records, p * size)) return false;
    if (q != 0 && !sendPart(records + static_cast<size_t>(p) * size, q * size)) return false;
  } else if (!sendPart(records, n * size)) {
    return false;
  }
  uint32_t echoed = 0;
  if (log.profile.echo && !ReceiveU32Block(channel, &echoed)) return false;
  if (newOnly) {
    std::lock_guard<std::mutex> lock(markMutex_);
    readMark_ = first + n;
  }
  return Reply(channel, 1, config_.extendedModes ? kExtendedModeMark : 0);
}

void SimulatedTerminal::Serve(LinkChannel& channel, uint32_t idleMs) const {
  bool newRead = false;  // the last command was 262: the next read is of new records only
  for (;;) {
    FrameHeader header{};
    if (!ReceiveFrameHeader(channel, &header, DeadlineAfter(idleMs))) return;
    if (header.kind == FrameKind::kData || header.kind == FrameKind::kBulk) {
      if (!SkipPayload(channel, header.chunkLength)) return;
      continue;
    }
    if (header.kind == FrameKind::kHello) {
      uint8_t id[kHelloPayloadSize];
      if (!ReceiveFixedPayload(channel, header, FrameKind::kHello, id, sizeof id,
                               DeadlineAfter(kStepTimeoutMs))) {
        return;
      }
      const bool accepted = config_.deviceId == 0 || config_.deviceId == ReadU64(id);
      if (!Reply(channel, accepted ? 1 : 0, accepted ? 1 : 0) || !accepted) return;
      continue;
    }
    uint8_t command[kCommandPayloadSize];
    if (!ReceiveFixedPayload(channel, header, FrameKind::kCommand, command, sizeof command,
                             DeadlineAfter(kStepTimeoutMs))) {
      return;
    }
    const uint32_t code = ReadU32(command);
    const uint32_t p1 = ReadU32(command + 4);
    const uint32_t p2 = ReadU32(command + 8);
    const bool wasNewRead = newRead;
    newRead = false;
    bool ok = true;
    if (code == kProbeCommand) {
      ok = Reply(channel, 1, word_.value_or(0));
    } else if (code == kLogStatusCommand) {
      uint32_t mark;
      {
        std::lock_guard<std::mutex> lock(markMutex_);
        mark = readMark_;
      }
      ok = Reply(channel, 1, log_.count) && SendU32Block(channel, mark);
      newRead = true;
    } else if (code == kLogReadCommand ||
               (code == kExtendedLogReadCommand && config_.family == 8)) {
      const bool extended = code == kExtendedLogReadCommand;
      const Log& log = extended ? extendedLog_ : log_;
      if (p1 == 0) {
        ok = Reply(channel, 1, log.count);
      } else {
        ok = ReadRecords(channel, log, p2, wasNewRead);
      }
    } else {
      ok = Reply(channel, 0, 0);  // not a command this terminal knows
    }
    if (!ok) return;
  }
}
