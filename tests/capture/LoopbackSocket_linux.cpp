#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "tests/capture/LoopbackSocket.h"

LoopbackSocket::LoopbackSocket(uint32_t address, uint16_t port, bool) {
  // Without SO_REUSEADDR a bound port is already exclusive here.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(address);
  local.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    // handle_ is still -1 here, so the destructor would not close this descriptor.
    close(fd);
    return;
  }
  handle_ = fd;
}

LoopbackSocket::~LoopbackSocket() {
  if (handle_ != -1) close(static_cast<int>(handle_));
}

uint16_t LoopbackSocket::port() const {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (handle_ == -1 ||
      getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return 0;
  // Asks the system, not the constructor's argument: after a bind to port 0 only the system knows
  // which port was picked.
  return ntohs(local.sin_port);
}

bool LoopbackSocket::SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  const ssize_t n = sendto(static_cast<int>(handle_), bytes.data(), bytes.size(), 0,
                           reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return n == static_cast<ssize_t>(bytes.size());
}

size_t LoopbackSocket::SendAll(uint16_t port, const std::vector<uint8_t>* datagrams,
                               size_t count) const {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  constexpr size_t kBatch = 64;
  size_t sent = 0;
  while (sent < count) {
    iovec pieces[kBatch];
    mmsghdr messages[kBatch] = {};
    // The last batch may be short: 150 datagrams go out as 64, 64 and 22.
    const size_t n = std::min(kBatch, count - sent);
    for (size_t i = 0; i < n; ++i) {
      const std::vector<uint8_t>& datagram = datagrams[sent + i];
      // iovec has no const form; sending only reads the bytes.
      pieces[i] = {const_cast<uint8_t*>(datagram.data()), datagram.size()};
      messages[i].msg_hdr.msg_name = &to;
      messages[i].msg_hdr.msg_namelen = sizeof to;
      messages[i].msg_hdr.msg_iov = &pieces[i];
      messages[i].msg_hdr.msg_iovlen = 1;
    }
    const int done = sendmmsg(static_cast<int>(handle_), messages, static_cast<unsigned>(n), 0);
    if (done <= 0) break;
    // sendmmsg may take fewer than n messages. The next round then starts at the first unsent
    // datagram, which keeps the order without gaps or repeats.
    sent += static_cast<size_t>(done);
  }
  return sent;
}

uint16_t FreeUdpPort() {
  // Bound to all addresses, so the port is free on each of them. The probe closes on return, so
  // another socket can take the port before the caller binds it; 0 means that the probe failed.
  LoopbackSocket probe(INADDR_ANY);
  return probe.port();
}

bool ReportsSecondLoopbackSender() {
  return true;
}
