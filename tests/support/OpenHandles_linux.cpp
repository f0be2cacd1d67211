#include <dirent.h>

#include "tests/support/OpenHandles.h"

uint32_t OpenHandleCount() {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return 0;
  uint32_t count = 0;
  while (const dirent* entry = readdir(fds)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(fds);
  return count;  // the directory's own descriptor included, the same in every count
}
