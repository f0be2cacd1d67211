// The built library, loaded as a host loads it, unloaded while its capture runs: the unload
// neither waits forever nor leaves a listener running code that is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/CallingConvention.h"
#include "tests/capture/LoopbackSocket.h"
#include "tests/library/DynamicLibrary.h"

namespace {

using Callback = void(ORVEX_STDCALL*)(uint32_t, const uint8_t*);
using Start = int32_t(ORVEX_STDCALL*)(uint32_t, uint32_t, uint32_t, Callback, uint32_t);
using Stop = void(ORVEX_STDCALL*)();

std::mutex mutex;
std::condition_variable changed;
size_t frames = 0;

void ORVEX_STDCALL Count(uint32_t, const uint8_t*) {
  std::lock_guard<std::mutex> lock(mutex);
  ++frames;
  changed.notify_all();
}

bool WaitForFrames(size_t count) {
  std::unique_lock<std::mutex> lock(mutex);
  return changed.wait_for(lock, std::chrono::seconds(5), [&] { return frames >= count; });
}

// Runs `step` on its own thread and gives up on the whole program when it does not return.
template <typename Step>
void WithinSeconds(int seconds, Step step) {
  std::mutex m;
  std::condition_variable done;
  bool finished = false;
  std::thread worker([&] {
    step();
    std::lock_guard<std::mutex> lock(m);
    finished = true;
    done.notify_all();
  });
  std::unique_lock<std::mutex> lock(m);
  if (!done.wait_for(lock, std::chrono::seconds(seconds), [&] { return finished; })) {
    ADD_FAILURE() << "the step did not return: deadlock";
    std::_Exit(1);
  }
  lock.unlock();
  worker.join();
}

const std::vector<uint8_t> kFrame = {0xA5, 0x5A, 0x01, 0x02, 0x48, 0x69, 0xB3, 0x01};

TEST(CaptureUnload, UnloadWhileCaptureRunsThenReloadAndStop) {
  const uint16_t port = FreeUdpPort();
  LoopbackSocket sender;
  ASSERT_TRUE(sender.ok());

  void* library = OpenLibrary(ORVEX_LIBRARY_FILE);
  ASSERT_NE(library, nullptr);
  auto start = reinterpret_cast<Start>(FindExport(library, "_StartEventCapture", 61));
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start(0, 0, port, &Count, 0), 1);
  ASSERT_TRUE(sender.SendTo(port, kFrame));
  ASSERT_TRUE(WaitForFrames(1));

  WithinSeconds(10, [&] { CloseLibrary(library); });
  // The listener kept the library loaded: it still delivers, and runs no unloaded code.
  ASSERT_TRUE(sender.SendTo(port, kFrame));
  ASSERT_TRUE(WaitForFrames(2));

  // The host can load the library again, stop the capture and unload it for good.
  library = OpenLibrary(ORVEX_LIBRARY_FILE);
  ASSERT_NE(library, nullptr);
  auto stop = reinterpret_cast<Stop>(FindExport(library, "_StopEventCapture", 62));
  start = reinterpret_cast<Start>(FindExport(library, "_StartEventCapture", 61));
  ASSERT_NE(stop, nullptr);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start(0, 0, port, &Count, 0), 0) << "the first capture still runs";
  WithinSeconds(10, [&] { stop(); });
  {
    LoopbackSocket rebind(0, port);
    EXPECT_TRUE(rebind.ok()) << "the stopped listener closed its socket";
  }
  WithinSeconds(10, [&] { CloseLibrary(library); });
}

}  // namespace
