#include "platform/UdpSocket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

size_t UdpSocket::ReceiveBatch(uint8_t* buffers, size_t capacity, size_t count, uint32_t timeoutMs,
                               UdpDatagram* datagrams) {
  if (handle_ == -1 || buffers == nullptr || datagrams == nullptr || count == 0) return 0;
  const int fd = static_cast<int>(handle_);
  count = std::min(count, kUdpBatchMax);
  mmsghdr messages[kUdpBatchMax] = {};
  iovec pieces[kUdpBatchMax];
  sockaddr_in from[kUdpBatchMax];
  for (size_t i = 0; i < count; ++i) {
    pieces[i] = {buffers + i * capacity, capacity};
    messages[i].msg_hdr.msg_iov = &pieces[i];
    messages[i].msg_hdr.msg_iovlen = 1;
    messages[i].msg_hdr.msg_name = &from[i];
    messages[i].msg_hdr.msg_namelen = sizeof from[i];
  }
  // What is queued first, without waiting; only a socket found empty is polled (poll, not
  // select: a descriptor number above FD_SETSIZE must not write past an fd_set). MSG_TRUNC
  // reports a datagram's whole length, so one longer than its buffer is seen and dropped
  // instead of being taken for a shorter one.
  int n = recvmmsg(fd, messages, static_cast<unsigned>(count), MSG_DONTWAIT | MSG_TRUNC, nullptr);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(timeoutMs)) <= 0 || (entry.revents & POLLIN) == 0) {
      return 0;
    }
    n = recvmmsg(fd, messages, static_cast<unsigned>(count), MSG_DONTWAIT | MSG_TRUNC, nullptr);
  }
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const msghdr& header = messages[i].msg_hdr;
    const bool whole = (header.msg_flags & MSG_TRUNC) == 0 && messages[i].msg_len <= capacity;
    datagrams[i].length = whole ? static_cast<int32_t>(messages[i].msg_len) : -1;
    datagrams[i].sender = from[i].sin_family == AF_INET ? from[i].sin_addr.s_addr : 0;
  }
  return static_cast<size_t>(n);
}
