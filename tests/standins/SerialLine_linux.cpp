// The framing over a serial line: a pseudo-terminal pair, the host on the line end opened as a
// serial device, the simulated terminal on the other.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/simulator/GeneratedLog.h"
#include "standins/simulator/SimulatedTerminal.h"
#include "tests/standins/LoopbackTerminal.h"

namespace {

// The terminal's end of the pair: plain reads and writes with bounded waits.
class PtyMaster final : public LinkChannel {
 public:
  // Takes ownership of the descriptor; the destructor closes it, so the caller must not.
  explicit PtyMaster(int fd) : fd_(fd) {}
  ~PtyMaster() override { close(fd_); }
  // A write may take just part of the data, so the loop advances by what was accepted. The
  // deadline covers the whole transfer, not each piece.
  bool SendAll(const void* data, size_t length, LinkDeadline deadline) override {
    const auto* p = static_cast<const uint8_t*>(data);
    while (length != 0) {
      if (!Wait(POLLOUT, deadline)) return false;
      const ssize_t n = write(fd_, p, length);
      if (n <= 0) return false;
      p += n;
      length -= static_cast<size_t>(n);
    }
    return true;
  }
  // On false, part of the data may already be in the caller's buffer.
  bool ReceiveAll(void* data, size_t length, LinkDeadline deadline) override {
    auto* p = static_cast<uint8_t*>(data);
    while (length != 0) {
      if (!Wait(POLLIN, deadline)) return false;
      const ssize_t n = read(fd_, p, length);
      if (n <= 0) return false;
      p += n;
      length -= static_cast<size_t>(n);
    }
    return true;
  }
  bool PeerClosed() override { return false; }
  // Sets a flag and leaves the descriptor open; a thread inside Wait notices it at its next turn,
  // within about 20 ms.
  void Shutdown() override { shut_.store(true); }

 private:
  bool Wait(short events, LinkDeadline deadline) {
    while (!shut_.load() && LinkClock::now() < deadline) {
      pollfd p{fd_, events, 0};
      // Short polls let the loop recheck the flag and the deadline. A hang-up is not counted as an
      // error here, so the read or write that follows decides.
      if (poll(&p, 1, 20) > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0;
    }
    return false;
  }
  int fd_;
  // Atomic because the test thread sets it while the serving thread reads it.
  std::atomic<bool> shut_{false};
};

TEST(SerialLine, RecordsCrossARawLineByteForByte) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // Both calls must succeed before the other end of the pair can be opened.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::unique_ptr<LinkChannel> line = OpenSerialDevice(ptsname(master), 115200);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ChunkSize(), 4096u);
  EXPECT_EQ(OpenSerialDevice(ptsname(master), 12345), nullptr) << "a baud rate with no speed";

  PtyMaster terminalEnd(master);
  const SimulatedTerminal terminal({.family = 3, .version = 100, .records = 2000});
  // The thread uses the terminal and its channel by reference, so it must be joined before they go
  // out of scope.
  std::thread serving([&] { terminal.Serve(terminalEnd, 10000); });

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
  // The received count goes back to the terminal, which then sends its closing reply.
  WriteU32(start, 2000);
  ASSERT_TRUE(SendBlock(*line, FrameKind::kData, start, 4, deadline));
  ASSERT_TRUE(ReceiveFixedFrame(*line, FrameKind::kReply, reply, sizeof reply, deadline));

  // Without this the join could wait until Serve's own 10-second limit.
  terminalEnd.Shutdown();
  serving.join();
}

}  // namespace
