#include "platform/UdpSocket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/FaultInjection.h"
#include "platform/SocketStartup.h"

namespace {
// A larger receive queue rides out a burst while the host's callback runs.
constexpr int kReceiveQueueBytes = 4 << 20;
}  // namespace

bool UdpSocket::Open(uint16_t port) {
  Close();
  EnsureSocketsStarted();
  if (FaultInjected(FaultSite::SocketOpen)) return false;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int on = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveQueueBytes, sizeof kReceiveQueueBytes);
  handle_ = fd;
  return true;
}

void UdpSocket::Close() {
  if (handle_ == -1) return;
  close(static_cast<int>(handle_));
  handle_ = -1;
}

int32_t UdpSocket::Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs, uint32_t* sender) {
  if (handle_ == -1 || buffer == nullptr) return -1;
  // poll, not select: a descriptor number above FD_SETSIZE must not write past an fd_set.
  pollfd entry{static_cast<int>(handle_), POLLIN, 0};
  if (poll(&entry, 1, static_cast<int>(timeoutMs)) <= 0 || (entry.revents & POLLIN) == 0) return -1;
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  // MSG_TRUNC reports a datagram's whole length, so one longer than the buffer is seen and
  // dropped instead of being taken for a shorter one.
  const ssize_t n = recvfrom(static_cast<int>(handle_), buffer, capacity, MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n < 0 || static_cast<size_t>(n) > capacity) return -1;
  if (sender != nullptr) *sender = from.sin_family == AF_INET ? from.sin_addr.s_addr : 0;
  return static_cast<int32_t>(n);
}
