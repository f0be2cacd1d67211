// Serial capture over a null-modem line, the test on the terminal's end: whole 518-byte frames
// reach the callback, broken ones are dropped, and a stopped capture gives its port back.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "core/CaptureBusyFlag.h"
#include "tests/capture/FrameCollector.h"
#include "tests/support/LinkScript.h"
#include "tests/support/NullModem.h"
#include "tests/support/OpenHandles.h"

namespace {

// The lines of this file (under Wine set up by tests/capture/CMakeLists.txt); no line is set up
// for kNoLinePort.
constexpr uint32_t kPort = 11;
constexpr uint32_t kHangUpPort = 12;
constexpr uint32_t kNoLinePort = 13;
constexpr uint32_t kUserValue = 0xC0FFEE;

using Bytes = std::vector<uint8_t>;

// 512 payload bytes, none of them 0, different for each seed.
Bytes Payload(uint8_t seed) {
  Bytes payload(512);
  for (size_t i = 0; i < payload.size(); ++i)
    payload[i] = static_cast<uint8_t>(1 + (i + seed) % 255);
  return payload;
}

class SerialCapture : public testing::Test {
 protected:
  void SetUp() override {
    FrameCollector::Instance().Reset();
    ASSERT_TRUE(line_.ok()) << line_.error();
  }
  void TearDown() override {
    _StopEventCapture();
    FrameCollector::Instance().Reset();
    EXPECT_EQ(eventCaptureState.captureThread, nullptr);
  }
  int32_t Start(uint32_t baud = 0, uint32_t port = kPort) {
    return _StartEventCapture(1, port, baud, &CollectSerialPayload, kUserValue);
  }

  NullModem line_{kPort};
};

TEST_F(SerialCapture, DeliversAWholeFrameAndConfiguresTheLine) {
  ASSERT_EQ(Start(0), 1);
  LineSettings settings;
  ASSERT_TRUE(line_.LibrarySideSettings(&settings));
  EXPECT_EQ(settings.baud, 115200u);
  EXPECT_EQ(settings.dataBits, 8u);
  EXPECT_FALSE(settings.parity);
  EXPECT_FALSE(settings.twoStopBits);
  EXPECT_FALSE(settings.hardwareFlow);
  EXPECT_FALSE(settings.softwareFlow);
  EXPECT_TRUE(settings.raw);

  ASSERT_TRUE(line_.Write(MakeFrame(Payload(1), 0x33, 0x44)));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
  const ReceivedFrame frame = FrameCollector::Instance().frames()[0];
  EXPECT_EQ(frame.userValue, kUserValue);
  EXPECT_EQ(frame.payload, Payload(1)) << "512 bytes, then the 0 written over the sum";
}

TEST_F(SerialCapture, DropsABrokenFrameAndDeliversTheNextWholeOne) {
  Bytes wrongSum = MakeFrame(Payload(2));
  wrongSum[516] ^= 0x01;
  Bytes wrongSync = MakeFrame(Payload(3));
  wrongSync[1] = 0x5B;
  const Bytes whole = MakeFrame(Payload(4));
  const Bytes split(whole.begin(), whole.begin() + 200);
  const Bytes rest(whole.begin() + 200, whole.end());
  const struct {
    const char* name;
    Bytes first;
    uint32_t pauseMs;  // before `then`
    Bytes then;
    Bytes delivered;  // the payload of the one frame that must come
  } cases[] = {
      {"wrong sum", wrongSum, 0, MakeFrame(Payload(5)), Payload(5)},
      {"wrong sync byte", wrongSync, 0, MakeFrame(Payload(6)), Payload(6)},
      {"300 ms pause inside", split, 450, MakeFrame(Payload(7)), Payload(7)},
      {"short pause inside", split, 60, rest, Payload(4)},
  };
  ASSERT_EQ(Start(9600), 1);
  size_t expected = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(line_.Write(c.first)) << c.name;
    // The pause is the input itself: the line is silent for that long.
    if (c.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
    ASSERT_TRUE(line_.Write(c.then)) << c.name;
    ++expected;
    ASSERT_TRUE(FrameCollector::Instance().WaitFor(expected)) << c.name;
    const std::vector<ReceivedFrame> frames = FrameCollector::Instance().frames();
    ASSERT_EQ(frames.size(), expected) << c.name;
    EXPECT_EQ(frames.back().payload, c.delivered) << c.name;
  }
}

TEST_F(SerialCapture, StopReleasesThePortEveryTime) {
  // The first start may open handles that stay for the process (Windows Sockets, the loader's):
  // from its stop on, every start and stop comes back to the same count.
  ASSERT_EQ(Start(), 1);
  _StopEventCapture();
  const uint32_t handles = OpenHandleCount();
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Start(), 1) << "round " << round;
    EXPECT_GT(OpenHandleCount(), handles) << "round " << round << ": the port is not held";
    _StopEventCapture();
    EXPECT_EQ(eventCaptureState.captureThread, nullptr) << "listener did not end by itself";
    EXPECT_TRUE(line_.LibrarySideFree()) << "round " << round;
    EXPECT_EQ(OpenHandleCount(), handles) << "round " << round << ": a handle was not closed";
  }
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(line_.Write(MakeFrame(Payload(8))));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
}

// Process CPU time in milliseconds.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

TEST_F(SerialCapture, HungUpLineIsNotPolledInAHotLoop) {
  NullModem line(kHangUpPort);
  ASSERT_TRUE(line.ok()) << line.error();
  ASSERT_EQ(Start(0, kHangUpPort), 1);
  line.HangUp();  // every later read ends at once with no byte
  const double cpuBefore = CpuMs();
  const auto wallBefore = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore)
          .count();
  // A listener that spins takes a whole core for the window; one that waits between reads
  // takes a small share of it.
  EXPECT_LT(CpuMs() - cpuBefore, wallMs / 4) << "the listener spins on the hung-up line";
  _StopEventCapture();
  EXPECT_EQ(eventCaptureState.captureThread, nullptr) << "the listener did not see the stop";
}

TEST_F(SerialCapture, PortThatCannotBeOpenedOrConfiguredFailsTheStart) {
  EXPECT_EQ(Start(0, kNoLinePort), 0);  // no such device
  EXPECT_EQ(eventCaptureState.captureThread, nullptr);
  EXPECT_EQ(Start(0, 0), 0);  // COM0 names no port
  const uint32_t handles = OpenHandleCount();
  for (const uint32_t baud : {12345u, 14400u, 1000000u}) {  // rates the ports do not offer
    EXPECT_EQ(Start(baud), 0) << baud;
    EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
    EXPECT_EQ(eventCaptureState.captureThread, nullptr);
    EXPECT_TRUE(line_.LibrarySideFree()) << "a failed configuration must close the port";
    EXPECT_EQ(OpenHandleCount(), handles) << "a failed configuration must close the port";
  }
  ASSERT_EQ(Start(), 1);
}

TEST_F(SerialCapture, SerialConnectRefusesThePortTheListenerHolds) {
  ASSERT_EQ(Start(), 1);
  LinkScript().Install();
  EXPECT_EQ(_ConnectSerial(40, kPort, 115200), 0);
  EXPECT_SCRIPT_DONE();
}

}  // namespace
