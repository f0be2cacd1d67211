// The framing over a serial line: the host on COM port kPort through the device-link stand-in's
// serial channel, the simulated terminal on the line's other end.
#include <gtest/gtest.h>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/simulator/GeneratedLog.h"
#include "standins/simulator/SimulatedTerminal.h"
#include "tests/standins/LineEnd.h"

namespace {

// The line of this file (under Wine set up by tests/standins/CMakeLists.txt).
constexpr uint32_t kPort = 21;

TEST(SerialLine, RecordsCrossARawLineByteForByte) {
  NullModem modem(kPort);
  ASSERT_TRUE(modem.ok()) << modem.error();
  EXPECT_EQ(OpenSerialChannel(kPort, 12345), nullptr) << "a rate that is not standard";
  EXPECT_EQ(OpenSerialChannel(0, 115200), nullptr) << "COM0 names no port";
  std::unique_ptr<LinkChannel> line = OpenSerialChannel(kPort, 115200);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ChunkSize(), 4096u);
  EXPECT_FALSE(line->PeerClosed());

  const TerminalOnLine terminal(modem, {.family = 3, .version = 100, .records = 2000});

  // The records hold every byte value, CR, LF, XON and XOFF among them: a line that is not raw
  // would change or swallow some.
  const LinkDeadline deadline = DeadlineAfter(10000);
  uint8_t payload[kCommandPayloadSize];
  WriteU32(payload, 263);
  WriteU32(payload + 4, 1);
  WriteU32(payload + 8, 2000);
  uint8_t start[4];
  WriteU32(start, 1);
  uint8_t reply[kReplyPayloadSize];
  ASSERT_TRUE(SendFixedFrame(*line, FrameKind::kCommand, payload, sizeof payload, deadline));
  ASSERT_TRUE(SendBlock(*line, FrameKind::kData, start, 4, deadline));
  ASSERT_TRUE(ReceiveFixedFrame(*line, FrameKind::kReply, reply, sizeof reply, deadline));
  ASSERT_EQ(ReadU32(reply + 4), 2000u);
  std::vector<uint8_t> records(2000 * 9);
  ASSERT_TRUE(ReceiveBlock(*line, FrameKind::kBulk, records.data(),
                           static_cast<uint32_t>(records.size()), deadline));
  EXPECT_EQ(records, GenerateLog(RecordLayout::kB, 2000));
  WriteU32(start, 2000);
  ASSERT_TRUE(SendBlock(*line, FrameKind::kData, start, 4, deadline));
  ASSERT_TRUE(ReceiveFixedFrame(*line, FrameKind::kReply, reply, sizeof reply, deadline));
}

}  // namespace
