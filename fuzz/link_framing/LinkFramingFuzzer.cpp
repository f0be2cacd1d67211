// The framing's receivers on arbitrary bytes: the link's reply and block receives, and the
// simulated terminal's command loop. The first input bytes choose what is received.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/RAVELCOM/MemoryChannel.h"
#include "standins/simulator/SimulatedTerminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t what = data[0];
  const uint32_t length = ReadU16(data + 1);  // the block length the receiver asks for
  MemoryChannel channel(data + 3, size - 3);
  const LinkDeadline deadline = DeadlineAfter(1000);
  switch (what % 4) {
    case 0: {
      uint8_t reply[kReplyPayloadSize];
      ReceiveFixedFrame(channel, FrameKind::kReply, reply, sizeof reply, deadline);
      break;
    }
    case 1:
    case 2: {
      // Exactly `length` bytes, so that the sanitizer sees any byte written past them.
      std::vector<uint8_t> block(length);
      const FrameKind kind = what % 4 == 1 ? FrameKind::kData : FrameKind::kBulk;
      ReceiveBlock(channel, kind, block.data(), length, deadline);
      break;
    }
    default: {
      static const SimulatedTerminal terminal(
          TerminalConfig{.family = 8, .version = 1, .records = 16});
      terminal.Serve(channel, 1000);
      break;
    }
  }
  return 0;
}
