// The frame check and the hand-over to the callback, on frames whose sums are worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "capture/EventCapture.h"
#include "capture/EventFrame.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A5 5A, the two host bytes, `fill` repeated `count` times, then the given sum bytes.
Bytes Filled(uint8_t host, uint8_t fill, size_t count, uint8_t sumLow, uint8_t sumHigh) {
  // The 6 extra bytes are two sync bytes, two host bytes and two sum bytes, so a count of 506
  // gives a 512-byte frame and 512 gives 518.
  Bytes frame(count + 6, fill);
  frame[0] = 0xA5;
  frame[1] = 0x5A;
  frame[2] = host;
  frame[3] = host;
  frame[count + 4] = sumLow;
  frame[count + 5] = sumHigh;
  return frame;
}

struct FrameCase {
  const char* name;
  Bytes frame;
  bool valid;
};

// Built on first use and shared by both tests, so a test that hands a frame to code that writes
// into it must work on a copy. The valid sums start at 0xFF and add the host and payload bytes:
// 0xFF + 01 + 02 + 48 + 69 = 0x1B3, stored low byte first as B3 01.
const std::vector<FrameCase>& Cases() {
  static const std::vector<FrameCase> cases = {
      {"worked example", {0xA5, 0x5A, 0x01, 0x02, 0x48, 0x69, 0xB3, 0x01}, true},
      {"empty payload: the sum is 0xFF", {0xA5, 0x5A, 0x00, 0x00, 0xFF, 0x00}, true},
      // 0xFF + 508 * 0xFF = 0x1FB03: only the low 16 bits are carried.
      {"512-byte datagram, sum past 16 bits", Filled(0xFF, 0xFF, 506, 0x03, 0xFB), true},
      // 0xFF + 514 * 0xFF = 0x200FD.
      {"518-byte serial frame, sum past 16 bits", Filled(0xFF, 0xFF, 512, 0xFD, 0x00), true},
      {"sum without the 0xFF", {0xA5, 0x5A, 0x01, 0x02, 0x48, 0x69, 0xB4, 0x00}, false},
      {"sum big-endian", {0xA5, 0x5A, 0x01, 0x02, 0x48, 0x69, 0x01, 0xB3}, false},
      {"sum without the host bytes", {0xA5, 0x5A, 0x01, 0x02, 0x48, 0x69, 0xB0, 0x01}, false},
      {"sum carried into 17 bits", Filled(0xFF, 0xFF, 512, 0xFD, 0x01), false},
      {"5 bytes", {0xA5, 0x5A, 0x00, 0xFF, 0x00}, false},
      {"sync bytes swapped", {0x5A, 0xA5, 0x01, 0x02, 0x48, 0x69, 0xB3, 0x01}, false},
  };
  return cases;
}

struct Call {
  int count = 0;
  uint32_t userValue = 0;
  const uint8_t* payload = nullptr;
};
Call lastCall;

// Writes lastCall without a lock: the test reads it as soon as DeliverEventFrame returns, so the
// callback has to run inside that call, on the same thread.
void ORVEX_STDCALL Remember(uint32_t userValue, const uint8_t* payload) {
  ++lastCall.count;
  lastCall.userValue = userValue;
  lastCall.payload = payload;
}

TEST(EventFrame, CheckOfSyncBytesLengthAndSum) {
  for (const FrameCase& c : Cases())
    EXPECT_EQ(IsValidEventFrame(c.frame.data(), c.frame.size()), c.valid) << c.name;
  // The length alone would pass for a frame, so the pointer itself has to be refused before a byte
  // is read.
  EXPECT_FALSE(IsValidEventFrame(nullptr, 8));
}

TEST(EventFrame, WholeFrameReachesTheCallbackInPlaceEndedByAZero) {
  // The second pass has no callback and shows that the 0 is written into a valid frame even when
  // nobody is there to receive it.
  for (const EventCaptureCallback callback : {&Remember, EventCaptureCallback{nullptr}}) {
    for (const FrameCase& c : Cases()) {
      SCOPED_TRACE(testing::Message() << c.name << (callback == nullptr ? ", no callback" : ""));
      EventCaptureState state;
      state.captureCallback = callback;
      state.captureUserParam = 0xA1B2C3D4;
      Bytes frame = c.frame;
      lastCall = {};
      DeliverEventFrame(state, frame.data(), frame.size());
      if (!c.valid) {
        EXPECT_EQ(lastCall.count, 0);
        EXPECT_EQ(frame, c.frame) << "a dropped frame is left as it came";
        continue;
      }
      // The sum's first byte becomes the 0 after the payload; nothing else changes.
      ASSERT_GE(c.frame.size(), 6u);
      Bytes expected = c.frame;
      // Size - 2 is the low sum byte: index 6 in the 8-byte worked example, where B3 turns to 0
      // and the 01 after it stays. With an empty payload it is index 4, so the callback gets an
      // empty string.
      expected[c.frame.size() - 2] = 0;
      EXPECT_EQ(frame, expected);
      EXPECT_EQ(lastCall.count, callback == nullptr ? 0 : 1);
      if (callback == nullptr) continue;
      EXPECT_EQ(lastCall.userValue, 0xA1B2C3D4u);
      // Comparing addresses, not contents, proves that the payload is handed over inside the
      // caller's buffer, just past the sync and host bytes.
      EXPECT_EQ(lastCall.payload, frame.data() + 4);
    }
  }
}

}  // namespace
