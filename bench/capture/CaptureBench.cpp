// A running UDP capture with a no-op callback receives valid datagrams sent on loopback at a
// paced rate: frames delivered per second, and frames lost.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "capture/EventFrame.h"
#include "core/LittleEndian.h"
#include "tests/capture/LoopbackSocket.h"

namespace {

std::atomic<uint64_t> delivered{0};

void ORVEX_STDCALL CountFrame(uint32_t, const uint8_t*) {
  delivered.fetch_add(1, std::memory_order_relaxed);
}

std::vector<uint8_t> Frame(size_t payloadBytes) {
  std::vector<uint8_t> frame(payloadBytes + kEventFrameOverhead, 0x5C);
  frame[0] = 0xA5;
  frame[1] = 0x5A;
  WriteU16(frame.data() + frame.size() - 2, EventFrameSum(frame.data(), frame.size()));
  return frame;
}

// Args: frames per second sent, payload bytes. Each iteration sends 20,000 frames in 1 ms
// batches, then waits (at most 500 ms) for the listener to deliver them.
void BM_UdpCaptureDelivery(benchmark::State& state) {
  const auto rate = static_cast<uint64_t>(state.range(0));
  const std::vector<uint8_t> frame = Frame(static_cast<size_t>(state.range(1)));
  constexpr uint64_t kFramesPerIteration = 20000;
  const uint64_t perMillisecond = rate / 1000 == 0 ? 1 : rate / 1000;

  const uint16_t port = FreeUdpPort();
  LoopbackSocket sender;
  if (port == 0 || !sender.ok() || _StartEventCapture(0, 0, port, &CountFrame, 0) != 1) {
    state.SkipWithError("capture did not start");
    return;
  }
  uint64_t sentTotal = 0;
  uint64_t deliveredTotal = 0;
  double deliverySeconds = 0;
  for (auto _ : state) {
    const uint64_t before = delivered.load();
    const auto start = std::chrono::steady_clock::now();
    uint64_t sent = 0;
    for (uint64_t batch = 0; sent < kFramesPerIteration; ++batch) {
      const auto due = start + std::chrono::microseconds(batch * 1000);
      while (std::chrono::steady_clock::now() < due) {
      }
      for (uint64_t i = 0; i < perMillisecond && sent < kFramesPerIteration; ++i)
        sent += sender.SendTo(port, frame) ? 1 : 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (delivered.load() - before < sent && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    const auto end = std::chrono::steady_clock::now();
    sentTotal += sent;
    deliveredTotal += delivered.load() - before;
    deliverySeconds += std::chrono::duration<double>(end - start).count();
  }
  _StopEventCapture();
  state.counters["delivered_per_s"] =
      deliverySeconds > 0 ? static_cast<double>(deliveredTotal) / deliverySeconds : 0;
  state.counters["lost"] = static_cast<double>(sentTotal - deliveredTotal);
  state.counters["sent"] = static_cast<double>(sentTotal);
}

BENCHMARK(BM_UdpCaptureDelivery)
    ->Args({100000, 64})
    ->Args({100000, 506})
    ->Args({200000, 64})
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
