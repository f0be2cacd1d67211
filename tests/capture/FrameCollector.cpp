/*
 * Gathers what the capture callbacks receive, so that a test thread can wait for it and inspect
 * it. Both callbacks feed Record on the shared instance, which copies the payload, runs the
 * optional action, stores the frame and wakes the waiters. One mutex guards the frames and the
 * action, since callbacks and tests may run on different threads. Call Reset between tests,
 * because the instance lives as long as the process.
 */
#include "tests/capture/FrameCollector.h"

#include <algorithm>
#include <chrono>

#include "core/LittleEndian.h"
#include "platform/ThreadInfo.h"

FrameCollector& FrameCollector::Instance() {
  static FrameCollector collector;
  return collector;
}

void FrameCollector::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.clear();
  action_ = nullptr;
}

bool FrameCollector::WaitFor(size_t count, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked before the first sleep and after each wake-up, so frames that came
  // earlier count and a time-out returns false.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return frames_.size() >= count; });
}

std::vector<ReceivedFrame> FrameCollector::frames() {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

size_t FrameCollector::size() {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_.size();
}

void FrameCollector::SetAction(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  action_ = std::move(action);
}

void FrameCollector::Record(uint32_t userValue, const uint8_t* payload, size_t maxBytes) {
  ReceivedFrame frame{userValue, {}, CurrentThreadId()};
  // The limit is tested before the byte is read, so a payload without a 0 is never read past
  // maxBytes.
  for (size_t i = 0; i < maxBytes && payload[i] != 0; ++i)
    frame.payload.push_back(payload[i]);
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied out so that it runs with the mutex free: an action that calls size() or SetAction()
    // would otherwise lock the mutex its own thread already holds.
    action = action_;
  }
  // The action runs before the frame counts as received, so a waiter sees what it did.
  if (action) action();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back(std::move(frame));
  }
  changed_.notify_all();
}

void ORVEX_STDCALL CollectUdpPayload(uint32_t userValue, const uint8_t* payload) {
  FrameCollector::Instance().Record(userValue, payload,
                                    kUdpEventFrameMaxBytes - kEventFrameOverhead + 1);
}

void ORVEX_STDCALL CollectSerialPayload(uint32_t userValue, const uint8_t* payload) {
  // Recorded up to the first 0: the tests' serial payloads hold no 0 byte, so a payload that
  // comes out at 512 bytes proves the terminator sits right after it.
  FrameCollector::Instance().Record(userValue, payload, 513);
}

std::vector<uint8_t> MakeFrame(const std::vector<uint8_t>& payload, uint8_t host0, uint8_t host1) {
  std::vector<uint8_t> frame(payload.size() + kEventFrameOverhead);
  frame[0] = 0xA5;
  frame[1] = 0x5A;
  frame[2] = host0;
  frame[3] = host1;
  std::copy(payload.begin(), payload.end(), frame.begin() + kEventFramePayloadOffset);
  // Written last, because the sum depends on the host and payload bytes. Payload 48 69 with the
  // default host bytes ends in B3 01.
  WriteU16(frame.data() + frame.size() - 2, EventFrameSum(frame.data(), frame.size()));
  return frame;
}
