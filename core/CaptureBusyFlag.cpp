/*
 * Keeps a busy flag whose test and set share one mutex hold, so two simultaneous takers cannot
 * both succeed.
 */
#include "core/CaptureBusyFlag.h"

#include <cstdint>
#include <mutex>

namespace {
std::mutex captureLock;
uint32_t captureBusy = 0;
}  // namespace

bool TakeBusyFlag() {
  std::lock_guard<std::mutex> lock(captureLock);
  if (captureBusy != 0) return false;
  captureBusy = 1;
  return true;
}

void ReleaseBusyFlag() {
  std::lock_guard<std::mutex> lock(captureLock);
  captureBusy = 0;
}

// The answer may be outdated on return; it reserves nothing.
bool CaptureBusy() {
  std::lock_guard<std::mutex> lock(captureLock);
  return captureBusy != 0;
}
