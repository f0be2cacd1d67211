#include "core/ExchangeLock.h"

#include <atomic>
#include <chrono>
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

std::atomic<uint32_t> state{0};     // 0 free, 1 held
std::atomic<uint32_t> sleepers{0};  // threads asleep until the lock is given back
std::mutex sleepLock;
std::condition_variable woken;
[[maybe_unused]] thread_local bool heldHere = false;  // debug builds: this thread holds it

// How often a taker tries again before it sleeps: fetches on other threads hold the lock for
// tens of nanoseconds, an exchange for milliseconds or more.
constexpr int kSpins = 64;
// The holder gives the lock back with a plain store and wakes a sleeper only when it sees one:
// a record fetch, which takes the lock for every record, pays no more than that. A taker that
// went to sleep just as the lock was given back may be missed; it looks again this often.
constexpr auto kLookAgain = std::chrono::milliseconds(1);

bool TryTake() {
  uint32_t expected = 0;
  return state.load(std::memory_order_relaxed) == 0 &&
         state.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void Wait() {
  for (int i = 0; i < kSpins; ++i) {
    if (TryTake()) return;
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(sleepLock);
  sleepers.fetch_add(1, std::memory_order_relaxed);
  while (!TryTake())
    woken.wait_for(lock, kLookAgain);
  sleepers.fetch_sub(1, std::memory_order_relaxed);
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
  state.store(0, std::memory_order_release);
  if (sleepers.load(std::memory_order_relaxed) != 0) {
    std::lock_guard<std::mutex> lock(sleepLock);
    woken.notify_one();
  }
}
