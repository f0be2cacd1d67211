/*
 * Waits on all handles with one WSAPoll and sets a ready byte for each that has an event.
 */
#include "standins/simulator/SocketWait.h"

#include <winsock2.h>

#include <vector>

bool WaitForReadable(const intptr_t* handles, size_t count, uint8_t* ready, uint32_t milliseconds) {
  for (size_t i = 0; i < count; ++i) {
    ready[i] = 0;
  }
  // WSAPoll fails on an empty set, so the time is slept out instead.
  if (count == 0) {
    Sleep(milliseconds);
    return true;
  }
  std::vector<WSAPOLLFD> watched(count);
  for (size_t i = 0; i < count; ++i) {
    watched[i].fd = static_cast<SOCKET>(handles[i]);
    watched[i].events = POLLRDNORM;
    watched[i].revents = 0;
  }
  const int r = WSAPoll(watched.data(), static_cast<ULONG>(count), static_cast<INT>(milliseconds));
  if (r == SOCKET_ERROR) return false;
  for (size_t i = 0; i < count; ++i) {
    // Errors and hang-ups count too, reported without being asked for.
    ready[i] = watched[i].revents != 0 ? 1 : 0;
  }
  return true;
}
