// The host's side of capture in the tests: a callback that records every payload it is handed,
// and bounded waits for them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "capture/EventFrame.h"
#include "ORVEXDLL.h"

struct ReceivedFrame {
  uint32_t userValue;
  std::vector<uint8_t> payload;  // the bytes before the 0 that ends the payload
  uint32_t threadId;
};

class FrameCollector {
 public:
  // The one collector the callbacks below feed.
  static FrameCollector& Instance();

  void Reset();
  // Waits at most timeoutMs until `count` frames have come.
  bool WaitFor(size_t count, uint32_t timeoutMs = 5000);
  std::vector<ReceivedFrame> frames();
  size_t size();

  // Runs inside the callback, on the listener thread, before the frame is recorded.
  void SetAction(std::function<void()> action);

  // Records a payload of at most maxBytes, ending at the first 0.
  void Record(uint32_t userValue, const uint8_t* payload, size_t maxBytes);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ReceivedFrame> frames_;
  std::function<void()> action_;
};

// A UDP payload is at most 506 bytes, so its terminator lies within 507.
void ORVEX_STDCALL CollectUdpPayload(uint32_t userValue, const uint8_t* payload);
// A serial payload is 512 bytes and its terminator: all 513 are recorded as they are.
void ORVEX_STDCALL CollectSerialPayload(uint32_t userValue, const uint8_t* payload);

// A whole frame around `payload`, with the two host bytes and a correct sum.
std::vector<uint8_t> MakeFrame(const std::vector<uint8_t>& payload, uint8_t host0 = 0x01,
                               uint8_t host1 = 0x02);
