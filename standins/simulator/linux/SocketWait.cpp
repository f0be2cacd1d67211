/*
 * Waits on all handles with one poll and sets a ready byte for each that has an event.
 */
#include "standins/simulator/SocketWait.h"

#include <errno.h>
#include <poll.h>

#include <vector>

bool WaitForReadable(const intptr_t* handles, size_t count, uint8_t* ready, uint32_t milliseconds) {
  std::vector<pollfd> watched(count);
  for (size_t i = 0; i < count; ++i) {
    watched[i] = pollfd{static_cast<int>(handles[i]), POLLIN, 0};
    ready[i] = 0;
  }
  const int r = poll(watched.data(), watched.size(), static_cast<int>(milliseconds));
  // A signal counts as a wait with nothing ready, not as a failure.
  if (r < 0) return errno == EINTR;
  for (size_t i = 0; i < count; ++i) {
    ready[i] = watched[i].revents != 0 ? 1 : 0;
  }
  return true;
}
