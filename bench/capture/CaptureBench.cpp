// A running UDP capture receives valid frames that several sender threads send on loopback at a
// paced rate, each from its own socket, in batches (sendmmsg on Linux). The host's callback
// counts the frames and checks that each sender's frames come in the order sent.
//
// UdpCaptureAtRate reports, for a rate and a payload size, the rate the senders really reached
// ("sent_per_s"), the frames lost and those out of order. UdpCaptureKnee raises the rate step by
// step and reports the highest one at which nothing was lost ("knee_per_s"), and whether the
// senders could go no faster ("sender_bound" 1) before a loss was seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "capture/EventFrame.h"
#include "core/LittleEndian.h"
#include "tests/capture/LoopbackSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSenders = 8;
// How long a sender sleeps between its batches: the pacing's grain (the timer's slack adds up to
// about as much again).
constexpr auto kPace = std::chrono::microseconds(50);

// What the callback saw; written on the listener's thread only, read once a trial has drained.
struct Deliveries {
  std::atomic<uint64_t> count{0};
  std::atomic<uint64_t> outOfOrder{0};
  std::array<uint32_t, kSenders> next{};  // each sender's next sequence number
};
Deliveries deliveries;

// Payload: the sender's index, then its sequence number (little-endian u32).
void ORVEX_STDCALL CountFrame(uint32_t, const uint8_t* payload) {
  const size_t sender = payload[0] % kSenders;
  const uint32_t sequence = ReadU32(payload + 1);
  // A frame after a lost one skips ahead; only one that comes after a later frame is out of order.
  if (sequence < deliveries.next[sender]) {
    deliveries.outOfOrder.fetch_add(1, std::memory_order_relaxed);
  } else {
    deliveries.next[sender] = sequence + 1;
  }
  deliveries.count.fetch_add(1, std::memory_order_release);
}

void Stamp(std::vector<uint8_t>& frame, size_t sender, uint32_t sequence) {
  frame[kEventFramePayloadOffset] = static_cast<uint8_t>(sender);
  WriteU32(frame.data() + kEventFramePayloadOffset + 1, sequence);
  WriteU16(frame.data() + frame.size() - 2, EventFrameSum(frame.data(), frame.size()));
}

struct Trial {
  uint64_t sent = 0;
  uint64_t delivered = 0;
  uint64_t outOfOrder = 0;
  double sendSeconds = 0;
  double sentPerSecond() const { return sendSeconds > 0 ? sent / sendSeconds : 0; }
  uint64_t lost() const { return sent - delivered; }
};

// One sender's share: `frames` frames at `rate` per second, each batch the frames due by now.
double Send(const LoopbackSocket& socket, uint16_t port, size_t index, size_t payloadBytes,
            uint64_t frames, double rate, Clock::time_point start, uint64_t& sent) {
  constexpr size_t kBatch = 64;
  std::vector<std::vector<uint8_t>> batch(kBatch,
                                          std::vector<uint8_t>(payloadBytes + kEventFrameOverhead));
  for (auto& frame : batch) {
    std::fill(frame.begin(), frame.end(), 0x5C);
    frame[0] = 0xA5;
    frame[1] = 0x5A;
  }
  std::this_thread::sleep_until(start);
  uint32_t sequence = 0;
  while (sent < frames) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t due =
        std::min<uint64_t>(frames, static_cast<uint64_t>(std::ceil(elapsed * rate)) + 1);
    while (sent < due) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kBatch, due - sent));
      for (size_t i = 0; i < n; ++i)
        Stamp(batch[i], index, sequence + static_cast<uint32_t>(i));
      const size_t done = socket.SendAll(port, batch.data(), n);
      sent += done;
      sequence += static_cast<uint32_t>(done);
      if (done < n) return std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (sent < frames) std::this_thread::sleep_for(kPace);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sends `seconds` worth of frames at `rate` and waits until the listener has delivered all of
// them, or has delivered none for 200 ms.
Trial RunTrial(const std::vector<LoopbackSocket>& senders, uint16_t port, double rate,
               size_t payloadBytes, double seconds) {
  deliveries.count.store(0);
  deliveries.outOfOrder.store(0);
  deliveries.next.fill(0);
  const uint64_t total = static_cast<uint64_t>(rate * seconds);
  std::vector<uint64_t> sent(senders.size(), 0);
  std::vector<double> took(senders.size(), 0);
  std::vector<std::thread> threads;
  const auto start = Clock::now() + std::chrono::milliseconds(5);
  for (size_t i = 0; i < senders.size(); ++i) {
    const uint64_t share = total / senders.size() + (i < total % senders.size() ? 1 : 0);
    threads.emplace_back([&, i, share] {
      took[i] = Send(senders[i], port, i, payloadBytes, share,
                     rate / static_cast<double>(senders.size()), start, sent[i]);
    });
  }
  for (auto& thread : threads)
    thread.join();
  Trial trial;
  for (size_t i = 0; i < senders.size(); ++i) {
    trial.sent += sent[i];
    trial.sendSeconds = std::max(trial.sendSeconds, took[i]);
  }
  uint64_t seen = deliveries.count.load(std::memory_order_acquire);
  auto progress = Clock::now();
  while (seen < trial.sent && Clock::now() - progress < std::chrono::milliseconds(200)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const uint64_t now = deliveries.count.load(std::memory_order_acquire);
    if (now != seen) progress = Clock::now();
    seen = now;
  }
  trial.delivered = seen;
  trial.outOfOrder = deliveries.outOfOrder.load();
  return trial;
}

// A capture on a free port and the sender sockets, for one benchmark.
class CaptureRun {
 public:
  CaptureRun() : port_(FreeUdpPort()), senders_(kSenders) {
    started_ = port_ != 0 && _StartEventCapture(0, 0, port_, &CountFrame, 0) == 1;
    for (const auto& sender : senders_)
      started_ = started_ && sender.ok();
  }
  ~CaptureRun() { _StopEventCapture(); }
  bool started() const { return started_; }
  Trial Run(double rate, size_t payloadBytes, double seconds) const {
    return RunTrial(senders_, port_, rate, payloadBytes, seconds);
  }

 private:
  uint16_t port_;
  std::vector<LoopbackSocket> senders_;
  bool started_ = false;
};

// Args: frames per second, payload bytes. Each iteration sends half a second of frames.
void UdpCaptureAtRate(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const size_t payloadBytes = static_cast<size_t>(state.range(1));
  CaptureRun capture;
  if (!capture.started()) return state.SkipWithError("capture did not start");
  Trial total;
  for (auto _ : state) {
    const Trial trial = capture.Run(rate, payloadBytes, 0.5);
    total.sent += trial.sent;
    total.delivered += trial.delivered;
    total.outOfOrder += trial.outOfOrder;
    total.sendSeconds += trial.sendSeconds;
  }
  state.counters["sent_per_s"] = total.sentPerSecond();
  state.counters["lost"] = static_cast<double>(total.lost());
  state.counters["out_of_order"] = static_cast<double>(total.outOfOrder);
  state.counters["sent"] = static_cast<double>(total.sent);
}

// Arg: payload bytes. Rates from 100,000 frames per second up, a quarter of a second each, until
// a frame is lost or the senders fall short of the rate by more than 5%.
void UdpCaptureKnee(benchmark::State& state) {
  const size_t payloadBytes = static_cast<size_t>(state.range(0));
  CaptureRun capture;
  if (!capture.started()) return state.SkipWithError("capture did not start");
  double knee = 0;
  bool senderBound = false;
  uint64_t outOfOrder = 0;
  for (auto _ : state) {
    knee = 0;
    senderBound = false;
    for (double rate = 100000; rate <= 4000000; rate *= 1.1) {
      const Trial trial = capture.Run(rate, payloadBytes, 0.25);
      outOfOrder += trial.outOfOrder;
      if (trial.lost() != 0) break;
      if (trial.sentPerSecond() < 0.95 * rate) {
        senderBound = true;
        break;
      }
      knee = rate;
    }
  }
  state.counters["knee_per_s"] = knee;
  state.counters["sender_bound"] = senderBound ? 1 : 0;
  state.counters["out_of_order"] = static_cast<double>(outOfOrder);
}

BENCHMARK(UdpCaptureAtRate)
    ->ArgNames({"rate", "payload"})
    ->Args({100000, 64})
    ->Args({100000, 506})
    ->Args({300000, 64})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UdpCaptureKnee)
    ->ArgNames({"payload"})
    ->Arg(64)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
