#include "tests/support/ProcessResources.h"

#include <windows.h>

uint64_t MemoryInUse() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullTotalVirtual - status.ullAvailVirtual;
}

bool AllowOpenHandles(uint32_t) {
  return true;  // sockets are handles, without a per-process limit of this size
}
