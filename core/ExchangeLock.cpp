#include "core/ExchangeLock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

#if defined(NDEBUG)
constexpr bool kCheckReentry = false;
#else
constexpr bool kCheckReentry = true;
#endif

// 0 free, 1 held, 2 held with a thread waiting (or about to).
std::atomic<uint32_t> state{0};
std::mutex sleepLock;
std::condition_variable woken;
[[maybe_unused]] thread_local bool heldHere = false;  // debug builds: this thread holds it

// How often a taker tries again before it sleeps: fetches on other threads hold the lock for
// tens of nanoseconds, an exchange for milliseconds or more.
constexpr int kSpins = 64;

void Wait() {
  for (int i = 0; i < kSpins; ++i) {
    uint32_t expected = 0;
    if (state.load(std::memory_order_relaxed) == 0 &&
        state.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
      return;
    }
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(sleepLock);
  // Marking the lock 2 makes its holder wake a sleeper when it gives the lock back; a taker that
  // finds it free takes it as 2, since other sleepers may still wait.
  while (state.exchange(2, std::memory_order_acquire) != 0)
    woken.wait(lock);
}

}  // namespace

ExchangeLock::ExchangeLock() {
  if constexpr (kCheckReentry) {
    if (heldHere) {
      std::fputs("ExchangeLock taken twice on one thread\n", stderr);
      std::abort();
    }
  }
  uint32_t expected = 0;
  if (!state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) Wait();
  if constexpr (kCheckReentry) heldHere = true;
}

ExchangeLock::~ExchangeLock() {
  if constexpr (kCheckReentry) heldHere = false;
  if (state.exchange(0, std::memory_order_release) == 2) {
    std::lock_guard<std::mutex> lock(sleepLock);
    woken.notify_one();
  }
}
