/*
 * Reads the process's resident memory from procfs and raises its soft descriptor limit up to the
 * hard one, keeping no state between calls.
 */
#include "tests/support/ProcessResources.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

uint64_t MemoryInUse() {
  long pages = 0;
  long resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  // statm counts in pages: 3 resident pages of 4096 bytes give 12288.
  return static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

bool AllowOpenHandles(uint32_t handles) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= handles) return true;
  if (limit.rlim_max < handles) return false;
  limit.rlim_cur = handles;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}
