/*
 * Provides TCP channels and a loopback listener on non-blocking sockets. A transfer or accept
 * tries its system call first and enters WaitFor only when the call would block; WaitFor polls in
 * short slices, checking the shutdown flag and the deadline between them, then the call is tried
 * again. Connecting uses the same wait to bound the handshake. Each descriptor ends up owned by
 * one channel or listener, whose destructor closes it; until then the creating function closes it
 * on failure.
 */
#include "standins/channel/LinkChannel.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

// Waits are cut into slices so that a Shutdown from another thread is seen promptly.
constexpr int kWaitSliceMs = 50;

// Gives poll's time-out, capped at one slice: 120 ms left gives 50, 20 ms gives 20. Less than a
// millisecond truncates to 0, so poll returns at once and WaitFor loops until the deadline really
// passes.
int MillisecondsLeft(LinkDeadline deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LinkClock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, kWaitSliceMs));
}

// Turns off Nagle's algorithm, so that a small frame leaves at once instead of waiting for earlier
// data to be acknowledged. A failure is ignored because it affects only latency.
void SetNoDelay(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Waits until `fd` is ready for `events`, the deadline passes or `shut` is set.
bool WaitFor(int fd, short events, LinkDeadline deadline, const std::atomic<bool>& shut) {
  for (;;) {
    // Relaxed order is enough: the flag publishes no other data, and a late view of it costs only
    // another slice.
    if (shut.load(std::memory_order_relaxed)) return false;
    if (LinkClock::now() >= deadline) return false;
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, MillisecondsLeft(deadline));
    if (r > 0) return true;  // readiness, hang-up or error: the next read or write tells which
    // An interrupted poll, like an expired slice, goes round again so that the flag and the
    // deadline are rechecked.
    if (r < 0 && errno != EINTR) return false;
  }
}

// A connected TCP socket, non-blocking.
class SocketChannel final : public LinkChannel {
 public:
  explicit SocketChannel(int fd) : fd_(fd) {}
  ~SocketChannel() override { close(fd_); }

  bool SendAll(const void* data, size_t length, LinkDeadline deadline) override {
    const auto* p = static_cast<const uint8_t*>(data);
    while (length != 0) {
      // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; otherwise SIGPIPE
      // would by default end the process. A partial send just advances `p`.
      const ssize_t n = send(fd_, p, length, MSG_NOSIGNAL);
      if (n > 0) {
        p += n;
        length -= static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitFor(fd_, POLLOUT, deadline, shut_)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  bool ReceiveAll(void* data, size_t length, LinkDeadline deadline) override {
    auto* p = static_cast<uint8_t*>(data);
    while (length != 0) {
      const ssize_t n = recv(fd_, p, length, 0);
      if (n > 0) {
        p += n;
        length -= static_cast<size_t>(n);
      } else if (n == 0) {
        return false;  // the peer closed its end
      } else if (errno == EINTR) {
        continue;
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (!WaitFor(fd_, POLLIN, deadline, shut_)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  bool PeerClosed() override {
    if (shut_.load()) return true;
    pollfd p{fd_, POLLIN, 0};
    // A zero time-out makes this a look, not a wait; with nothing to report, the peer counts as
    // open.
    if (poll(&p, 1, 0) <= 0) return false;
    if ((p.revents & (POLLERR | POLLNVAL)) != 0) return true;
    if ((p.revents & POLLIN) == 0) return (p.revents & POLLHUP) != 0;
    uint8_t byte;
    // Readable means either data or end of stream. Peeking tells them apart and leaves the byte
    // for ReceiveAll; a peer that sent data and then closed still counts as open until that data
    // is read.
    const ssize_t n = recv(fd_, &byte, 1, MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

  void Shutdown() override {
    // The flag goes first, so that a thread woken by shutdown() finds it set. The descriptor stays
    // open until the destructor, so its number cannot be reused under a call in progress.
    shut_.store(true);
    shutdown(fd_, SHUT_RDWR);
  }

  intptr_t PollHandle() const override { return fd_; }

 private:
  int fd_;
  std::atomic<bool> shut_{false};
};

class LoopbackListener final : public LinkListener {
 public:
  LoopbackListener(int fd, uint16_t port) : fd_(fd), port_(port) {}
  ~LoopbackListener() override { close(fd_); }
  uint16_t Port() const override { return port_; }

  std::unique_ptr<LinkChannel> Accept(LinkDeadline deadline) override {
    for (;;) {
      // On Linux an accepted socket does not inherit non-blocking mode from the listener, so it is
      // requested here; SocketChannel's deadlines depend on it.
      const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        SetNoDelay(fd);
        return std::make_unique<SocketChannel>(fd);
      }
      // ECONNABORTED concerns one client that left before it was accepted, not the listener, so
      // the next one is tried.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return nullptr;
      if (!WaitFor(fd_, POLLIN, deadline, shut_)) return nullptr;
    }
  }

  // Leaves the socket alone; an Accept that is waiting notices the flag when its current slice
  // ends.
  void Shutdown() override { shut_.store(true); }
  intptr_t PollHandle() const override { return fd_; }

 private:
  int fd_;
  uint16_t port_;
  std::atomic<bool> shut_{false};
};

}  // namespace

std::unique_ptr<LinkChannel> ConnectTcpChannel(uint32_t address, uint16_t port,
                                               LinkDeadline deadline) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  int r = connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (r != 0 && errno == EINPROGRESS) {
    const std::atomic<bool> never{false};
    // Starts as a time-out, so a wait that ends without readiness counts as failure. Otherwise
    // SO_ERROR replaces it with the real outcome, since a refused connection also ends the wait.
    int error = ETIMEDOUT;
    if (WaitFor(fd, POLLOUT, deadline, never)) {
      socklen_t size = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    }
    r = error == 0 ? 0 : -1;
  }
  if (r != 0) {
    close(fd);
    return nullptr;
  }
  SetNoDelay(fd);
  return std::make_unique<SocketChannel>(fd);
}

std::unique_ptr<LinkListener> ListenTcpLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  int on = 1;
  // Lets a port be bound again while connections of an earlier listener linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  // getsockname overwrites `at` with the bound address, so a request for port 0 yields the port
  // the system chose.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<LoopbackListener>(fd, ntohs(at.sin_port));
}
