// UDP capture on real loopback sockets: what reaches the host's callback, what is dropped, and
// how starts and stops behave.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "core/CaptureBusyFlag.h"
#include "platform/ThreadInfo.h"
#include "tests/capture/FrameCollector.h"
#include "tests/capture/LoopbackSocket.h"

namespace {

constexpr uint32_t kUserValue = 0x5EED1234;
constexpr uint32_t kLoopbackHost = 0x7F000001;    // 127.0.0.1
constexpr uint32_t kSecondLoopback = 0x7F000002;  // 127.0.0.2

using Bytes = std::vector<uint8_t>;

class UdpCapture : public testing::Test {
 protected:
  void SetUp() override {
    FrameCollector::Instance().Reset();
    port_ = FreeUdpPort();
    ASSERT_NE(port_, 0);
    ASSERT_TRUE(sender_.ok());
  }
  void TearDown() override {
    _StopEventCapture();
    FrameCollector::Instance().Reset();
    EXPECT_FALSE(CaptureBusy());
  }
  int32_t Start(uint32_t sender = 0, EventCaptureCallback callback = &CollectUdpPayload) {
    return _StartEventCapture(0, sender, port_, callback, kUserValue);
  }
  // Sends `bytes`, then a whole frame whose payload is `marker`, and waits for the marker: what
  // was sent before it has been received and judged by then.
  void SendThenMarker(const Bytes& bytes, const LoopbackSocket& from, const Bytes& marker) {
    ASSERT_TRUE(from.SendTo(port_, bytes));
    ASSERT_TRUE(sender_.SendTo(port_, MakeFrame(marker)));
  }

  uint16_t port_ = 0;
  LoopbackSocket sender_;
};

TEST_F(UdpCapture, DeliversThePayloadOfEveryWholeFrameOnTheListenerThread) {
  ASSERT_EQ(Start(), 1);
  Bytes largest(506);
  for (size_t i = 0; i < largest.size(); ++i)
    largest[i] = static_cast<uint8_t>(1 + i % 250);
  ASSERT_TRUE(sender_.SendTo(port_, {0xA5, 0x5A, 0x01, 0x02, 0x48, 0x69, 0xB3, 0x01}));
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({})));       // a 6-byte frame: an empty payload
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame(largest)));  // 512 bytes, the longest datagram
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(3));

  const std::vector<ReceivedFrame> frames = FrameCollector::Instance().frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].payload, (Bytes{0x48, 0x69}));
  EXPECT_EQ(frames[1].payload, Bytes{});
  EXPECT_EQ(frames[2].payload, largest);
  for (const ReceivedFrame& f : frames) {
    EXPECT_EQ(f.userValue, kUserValue);
    EXPECT_NE(f.threadId, CurrentThreadId());
  }
}

TEST_F(UdpCapture, DropsDatagramsThatAreNotWholeFrames) {
  Bytes wrongSum = MakeFrame({0x10, 0x20});
  wrongSum.back() ^= 0x01;
  Bytes sumOverHostBytes = MakeFrame({0x10, 0x20});
  sumOverHostBytes[2] ^= 0x01;  // the two host bytes count in the sum
  // Longer than 512 bytes, though the first 512 are a whole frame: a receive that cut the
  // datagram short would take them for one.
  Bytes tooLong = MakeFrame(Bytes(506, 0x33));
  tooLong.push_back(0x55);
  Bytes farTooLong = MakeFrame(Bytes(506, 0x44));
  farTooLong.resize(1400, 0x66);
  const struct {
    const char* name;
    Bytes datagram;
  } cases[] = {
      {"empty", {}},
      {"1 byte", {0xA5}},
      {"5 bytes", {0xA5, 0x5A, 0x01, 0x02, 0x02}},
      {"sync bytes swapped", {0x5A, 0xA5, 0x01, 0x02, 0x48, 0x69, 0xB3, 0x01}},
      {"first sync byte wrong", {0xA4, 0x5A, 0x01, 0x02, 0x48, 0x69, 0xB3, 0x01}},
      {"wrong sum", wrongSum},
      {"host byte changed", sumOverHostBytes},
      {"513 bytes", tooLong},
      {"1400 bytes", farTooLong},
  };
  ASSERT_EQ(Start(), 1);
  size_t expected = 0;
  for (const auto& c : cases) {
    const Bytes marker = {static_cast<uint8_t>(0x60 + expected)};
    SendThenMarker(c.datagram, sender_, marker);
    ++expected;
    ASSERT_TRUE(FrameCollector::Instance().WaitFor(expected)) << c.name;
    const std::vector<ReceivedFrame> frames = FrameCollector::Instance().frames();
    ASSERT_EQ(frames.size(), expected) << c.name << " reached the callback";
    EXPECT_EQ(frames.back().payload, marker) << c.name;
  }
}

TEST_F(UdpCapture, ABurstQueuedWhileTheCallbackRunsComesOneCallAFrameInOrder) {
  // The first frame holds the listener in the callback while a burst of more datagrams than one
  // receive takes is queued behind it, datagrams that are no whole frames among them.
  std::promise<void> queued;
  std::shared_future<void> release = queued.get_future().share();
  std::atomic<bool> entered{false};
  bool first = true;
  FrameCollector::Instance().SetAction([&] {
    if (!first) return;
    first = false;
    entered = true;
    release.wait_for(std::chrono::seconds(5));
  });
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0xF0})));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!entered && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(entered);
  Bytes tooLong = MakeFrame(Bytes(506, 0x33));
  tooLong.push_back(0x55);
  Bytes wrongSum = MakeFrame({0x10, 0x20});
  wrongSum.back() ^= 0x01;
  std::vector<Bytes> expected = {{0xF0}};
  for (size_t i = 0; i < 150; ++i) {
    const Bytes* dropped = i % 40 == 7 ? &tooLong : i % 40 == 9 ? &wrongSum : nullptr;
    if (dropped != nullptr) {
      ASSERT_TRUE(sender_.SendTo(port_, *dropped));
    }
    expected.push_back({static_cast<uint8_t>(1 + i % 250), static_cast<uint8_t>(0x80 + i % 64)});
    ASSERT_TRUE(sender_.SendTo(port_, MakeFrame(expected.back())));
  }
  queued.set_value();
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(expected.size()));
  const std::vector<ReceivedFrame> frames = FrameCollector::Instance().frames();
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].payload, expected[i]) << i;
    EXPECT_EQ(frames[i].userValue, kUserValue);
  }
}

TEST_F(UdpCapture, SenderFilterPassesOnlyTheGivenAddress) {
  LoopbackSocket second(kSecondLoopback);
  ASSERT_TRUE(second.ok());
  const bool secondSenderSeen = ReportsSecondLoopbackSender();
  const struct {
    uint32_t filter;
    bool fromFirst;   // a frame from 127.0.0.1 passes
    bool fromSecond;  // a frame from 127.0.0.2 passes
  } cases[] = {
      {0, true, true},
      {kLoopbackHost, true, false},
      {kSecondLoopback, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << std::hex << c.filter);
    if (!secondSenderSeen && c.filter == kSecondLoopback) continue;
    FrameCollector::Instance().Reset();
    ASSERT_EQ(_StartEventCapture(0, c.filter, port_, &CollectUdpPayload, kUserValue), 1);
    // Frames that must be dropped go first, those that pass last: once the passing ones have
    // come, every frame before them has been judged.
    struct Send {
      const LoopbackSocket* from;
      uint8_t marker;
      bool passes;
    };
    std::vector<Send> sends = {{&sender_, 0x01, c.fromFirst}};
    if (secondSenderSeen) sends.push_back({&second, 0x02, c.fromSecond});
    std::stable_partition(sends.begin(), sends.end(), [](const Send& x) { return !x.passes; });
    Bytes expected;
    for (const Send& x : sends) {
      ASSERT_TRUE(x.from->SendTo(port_, MakeFrame({x.marker})));
      if (x.passes) expected.push_back(x.marker);
    }
    ASSERT_TRUE(FrameCollector::Instance().WaitFor(expected.size()));
    Bytes got;
    for (const ReceivedFrame& f : FrameCollector::Instance().frames())
      got.insert(got.end(), f.payload.begin(), f.payload.end());
    EXPECT_EQ(got, expected);
    _StopEventCapture();
  }
}

TEST_F(UdpCapture, StartOnAHeldPortFailsAndLeavesNothingRunning) {
  LoopbackSocket holder(0, port_, true);  // every address, this port, exclusively
  ASSERT_TRUE(holder.ok());
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
  EXPECT_EQ(eventCaptureState.captureThread, nullptr);

  const uint16_t held = port_;
  port_ = FreeUdpPort();
  ASSERT_NE(port_, held);
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x07})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
}

TEST_F(UdpCapture, OneCaptureAtATimeAndStopReleasesThePort) {
  ASSERT_EQ(Start(), 1);
  const uint16_t first = port_;
  EXPECT_EQ(_StartEventCapture(0, 0, FreeUdpPort(), &CollectUdpPayload, 1), 0);
  EXPECT_EQ(_StartEventCapture(1, 3, 9600, &CollectUdpPayload, 1), 0);
  EXPECT_EQ(eventCaptureState.udpPort, first);
  EXPECT_EQ(eventCaptureState.captureMode, 0u);

  for (int round = 0; round < 3; ++round) {
    _StopEventCapture();
    EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
    EXPECT_EQ(eventCaptureState.captureThread, nullptr) << "listener did not end by itself";
    {
      // The listener closed its socket: the port is free again.
      LoopbackSocket rebind(0, first);
      EXPECT_TRUE(rebind.ok()) << "round " << round;
    }
    ASSERT_EQ(Start(), 1) << "round " << round;
  }
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x09})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
}

TEST_F(UdpCapture, PortIsTheLow16BitsOfTheSecondValue) {
  ASSERT_EQ(_StartEventCapture(0, 0, 0xABCD0000u | port_, &CollectUdpPayload, kUserValue), 1);
  EXPECT_EQ(eventCaptureState.udpPort, port_);
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x0D})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
}

TEST_F(UdpCapture, ModeOtherThanUdpOrSerialStoresNothing) {
  eventCaptureState.udpPort = 4321;
  eventCaptureState.captureMode = 0;
  EXPECT_EQ(_StartEventCapture(2, 0, port_, &CollectUdpPayload, kUserValue), 0);
  EXPECT_EQ(_StartEventCapture(0xFFFFFFFF, 0, port_, &CollectUdpPayload, kUserValue), 0);
  EXPECT_EQ(eventCaptureState.udpPort, 4321);
  EXPECT_EQ(eventCaptureState.captureMode, 0u);
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
  EXPECT_EQ(eventCaptureState.captureThread, nullptr);
}

TEST_F(UdpCapture, StopWithoutCaptureAndCallsWhileBusyChangeNothing) {
  _StopEventCapture();
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
  EXPECT_FALSE(CaptureBusy());

  ASSERT_EQ(Start(), 1);
  // another start, stop or peer-to-peer preparation in progress
  auto other = std::make_unique<CaptureBusyHold>();
  EXPECT_EQ(Start(), 0);
  _StopEventCapture();
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 1u) << "a busy stop must not stop";
  other.reset();
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x0A})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
}

TEST_F(UdpCapture, StopFromInsideTheCallbackEndsTheListenerAfterItReturns) {
  std::chrono::steady_clock::duration stopTook{};
  FrameCollector::Instance().SetAction([&] {
    const auto before = std::chrono::steady_clock::now();
    _StopEventCapture();
    stopTook = std::chrono::steady_clock::now() - before;
  });
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x0B})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
  // It returned at once instead of waiting for the listener, which is its own thread.
  EXPECT_LT(stopTook, std::chrono::milliseconds(kListenerEndWaitMs / 2));
  FrameCollector::Instance().SetAction(nullptr);

  // The listener ends by itself once the callback has returned; until then a start is refused.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int32_t started = 0;
  while (started == 0 && std::chrono::steady_clock::now() < deadline) {
    started = Start();
    if (started == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(started, 1);
  EXPECT_FALSE(CaptureBusy());
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x0C})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(2));
  EXPECT_EQ(FrameCollector::Instance().frames()[1].payload, Bytes{0x0C});
}

// When the host unloads the library while a listener finishes, the listener's own end releases
// the last reference and the unload runs on its thread: no later start is left to give its
// handle back, so the unload does.
TEST_F(UdpCapture, UnloadOnTheListenerThreadGivesItsHandleBack) {
  std::atomic<bool> handleGiven{false};
  FrameCollector::Instance().SetAction([&] {
    StopEventCaptureAtUnload();
    handleGiven = eventCaptureState.captureThread == nullptr;
  });
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x0E})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(1));
  FrameCollector::Instance().SetAction(nullptr);
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
  EXPECT_TRUE(handleGiven);
  // No handle is left to wait on: the listener has ended its loop once its socket is closed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    closed = LoopbackSocket(0, port_).ok();
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(closed);
}

TEST_F(UdpCapture, ListenerStillInTheCallbackAfterTheStopIsLeftToFinish) {
  // Shared with the callback, which may outlive this test if it fails early.
  struct Gate {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first{true};
  };
  auto gate = std::make_shared<Gate>();
  std::future<void> entered = gate->entered.get_future();
  FrameCollector::Instance().SetAction([gate] {
    if (!gate->first.exchange(false)) return;
    gate->entered.set_value();
    gate->released.wait_for(std::chrono::seconds(10));
  });
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x0F})));
  ASSERT_EQ(entered.wait_for(std::chrono::seconds(5)), std::future_status::ready);

  _StopEventCapture();  // gives up waiting after its bound; the listener is not terminated
  EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
  EXPECT_FALSE(CaptureBusy());
  EXPECT_NE(eventCaptureState.captureThread, nullptr);
  EXPECT_EQ(Start(), 0) << "the last listener still holds its socket";

  gate->release.set_value();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int32_t started = 0;
  while (started == 0 && std::chrono::steady_clock::now() < deadline) {
    started = Start();
    if (started == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(started, 1) << "the listener closed its socket and ended after the callback";
  ASSERT_TRUE(sender_.SendTo(port_, MakeFrame({0x10})));
  ASSERT_TRUE(FrameCollector::Instance().WaitFor(2));
  EXPECT_EQ(FrameCollector::Instance().frames()[1].payload, Bytes{0x10});
}

}  // namespace
