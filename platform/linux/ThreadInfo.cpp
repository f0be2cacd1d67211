/*
 * Gives the kernel's id of the calling thread and a millisecond count from the monotonic clock.
 */
#include "platform/ThreadInfo.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

uint32_t CurrentThreadId() {
  return static_cast<uint32_t>(syscall(SYS_gettid));
}

// Wraps to 0 after 2^32 ms, about 49.7 days.
uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000);
}
