/*
 * Provides the same TCP channels and loopback listener on Winsock, with select as the waiting
 * call. Sockets are switched to non-blocking mode by a separate call, and transfers, accepts and
 * connects fall back to WaitFor when they would block. WaitFor repeats short selects until the
 * socket is ready or fails, the deadline passes or the shutdown flag is set. Both factory
 * functions start the socket library before creating a socket, and hand the finished socket to an
 * object that closes it in its destructor.
 */
#include "standins/channel/LinkChannel.h"

#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>

#include "platform/SocketStartup.h"

namespace {

// Waits are cut into slices so that a Shutdown from another thread is seen promptly.
constexpr long kWaitSliceMs = 50;

// Gives the length of the next select, at most one slice: 300 ms left gives 50, 20 ms gives 20,
// and an expired deadline gives 0 rather than a negative time.
long MillisecondsLeft(LinkDeadline deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LinkClock::now()).count();
  if (left <= 0) return 0;
  return static_cast<long>(std::min<long long>(left, kWaitSliceMs));
}

// Sends small frames without Nagle's delay; the result is ignored because the connection works
// without the option.
void SetNoDelay(SOCKET s) {
  BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

bool SetNonBlocking(SOCKET s) {
  u_long on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

// 1: ready for `write` (or reading), 0: time slice over, -1: failure.
int SelectOnce(SOCKET s, bool write, long milliseconds) {
  fd_set ready;
  // Winsock reports a failed non-blocking connect in the exception set, not the write set. Without
  // this set a refused connection would go unnoticed until the deadline.
  fd_set failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(s, &ready);
  FD_SET(s, &failed);
  // The time goes into the microseconds field: a 50 ms slice becomes 50000. Callers pass at most
  // one slice, which keeps the field below a full second.
  timeval wait{0, milliseconds * 1000};
  // Winsock ignores the first argument, which elsewhere is the highest descriptor plus one.
  const int r = select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &wait);
  if (r < 0) return -1;
  if (r == 0) return 0;
  return FD_ISSET(s, &failed) ? -1 : 1;
}

bool WaitFor(SOCKET s, bool write, LinkDeadline deadline, const std::atomic<bool>& shut) {
  for (;;) {
    if (shut.load(std::memory_order_relaxed)) return false;
    if (LinkClock::now() >= deadline) return false;
    const int r = SelectOnce(s, write, MillisecondsLeft(deadline));
    // Zero means only that the slice ran out, so the loop rechecks the flag and the deadline; 1
    // and -1 end the wait as ready and failed.
    if (r != 0) return r > 0;
  }
}

class SocketChannel final : public LinkChannel {
 public:
  explicit SocketChannel(SOCKET s) : socket_(s) {}
  ~SocketChannel() override { closesocket(socket_); }

  bool SendAll(const void* data, size_t length, LinkDeadline deadline) override {
    const char* p = static_cast<const char*>(data);
    while (length != 0) {
      // Winsock takes the length as an int, so a larger size_t is cut to 1 GiB a call: 3 GiB needs
      // at least three rounds.
      const int chunk = static_cast<int>(std::min<size_t>(length, 1u << 30));
      const int n = send(socket_, p, chunk, 0);
      if (n > 0) {
        p += n;
        length -= static_cast<size_t>(n);
      } else if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
        if (!WaitFor(socket_, true, deadline, shut_)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  bool ReceiveAll(void* data, size_t length, LinkDeadline deadline) override {
    char* p = static_cast<char*>(data);
    while (length != 0) {
      const int chunk = static_cast<int>(std::min<size_t>(length, 1u << 30));
      // May deliver fewer bytes than asked, so the loop goes on until `length` is used up; a
      // failure midway leaves the earlier bytes in the buffer.
      const int n = recv(socket_, p, chunk, 0);
      if (n > 0) {
        p += n;
        length -= static_cast<size_t>(n);
      } else if (n == 0) {
        return false;  // the peer closed its end
      } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
        if (!WaitFor(socket_, false, deadline, shut_)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  bool PeerClosed() override {
    if (shut_.load()) return true;
    // A zero time-out only looks at the socket: failure counts as closed, and nothing to read
    // counts as open.
    const int r = SelectOnce(socket_, false, 0);
    if (r < 0) return true;
    if (r == 0) return false;
    char byte;
    // Peeking separates waiting data from end of stream without taking the byte that ReceiveAll
    // will need.
    const int n = recv(socket_, &byte, 1, MSG_PEEK);
    return n == 0 || (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK);
  }

  void Shutdown() override {
    // Set before shutdown() wakes a waiting thread, so that its next check sees the flag. The
    // handle itself is closed only by the destructor.
    shut_.store(true);
    shutdown(socket_, SD_BOTH);
  }
  intptr_t PollHandle() const override { return static_cast<intptr_t>(socket_); }

 private:
  SOCKET socket_;
  std::atomic<bool> shut_{false};
};

class LoopbackListener final : public LinkListener {
 public:
  LoopbackListener(SOCKET s, uint16_t port) : socket_(s), port_(port) {}
  ~LoopbackListener() override { closesocket(socket_); }
  uint16_t Port() const override { return port_; }

  std::unique_ptr<LinkChannel> Accept(LinkDeadline deadline) override {
    for (;;) {
      const SOCKET s = accept(socket_, nullptr, nullptr);
      if (s != INVALID_SOCKET) {
        // SocketChannel needs a non-blocking socket: in blocking mode recv could wait past any
        // deadline. No channel owns the socket yet, so a failure must close it here.
        if (!SetNonBlocking(s)) {
          closesocket(s);
          return nullptr;
        }
        SetNoDelay(s);
        return std::make_unique<SocketChannel>(s);
      }
      const int error = WSAGetLastError();
      // The client reset its connection before it was accepted; the listener still works, so the
      // next one is tried.
      if (error == WSAECONNRESET) continue;
      if (error != WSAEWOULDBLOCK) return nullptr;
      if (!WaitFor(socket_, false, deadline, shut_)) return nullptr;
    }
  }

  void Shutdown() override { shut_.store(true); }
  intptr_t PollHandle() const override { return static_cast<intptr_t>(socket_); }

 private:
  SOCKET socket_;
  uint16_t port_;
  std::atomic<bool> shut_{false};
};

}  // namespace

std::unique_ptr<LinkChannel> ConnectTcpChannel(uint32_t address, uint16_t port,
                                               LinkDeadline deadline) {
  // Winsock calls fail until the library has been started, so this comes before socket().
  EnsureSocketsStarted();
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return nullptr;
  // Done before connect, which would otherwise block for the system's own time-out instead of the
  // caller's deadline.
  if (!SetNonBlocking(s)) {
    closesocket(s);
    return nullptr;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  bool connected = connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
  // Winsock reports a connect in progress as WSAEWOULDBLOCK, where POSIX systems use EINPROGRESS.
  if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
    // Nothing can cancel a connect in progress, so WaitFor gets a flag that stays false and only
    // the deadline, readiness or a failure ends the wait.
    const std::atomic<bool> never{false};
    if (WaitFor(s, true, deadline, never)) {
      int error = 0;
      int size = sizeof error;
      // Readiness alone is not taken as success: the socket's stored error must also be readable
      // and zero.
      connected =
          getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 &&
          error == 0;
    }
  }
  if (!connected) {
    closesocket(s);
    return nullptr;
  }
  SetNoDelay(s);
  return std::make_unique<SocketChannel>(s);
}

std::unique_ptr<LinkListener> ListenTcpLoopback(uint16_t port) {
  EnsureSocketsStarted();
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return nullptr;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof at;
  // The steps run in order and stop at the first failure. getsockname must follow bind, because
  // only then does `at` receive the port chosen for a request of 0; non-blocking mode comes last
  // but still before the first Accept.
  if (bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(s, 64) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) != 0 || !SetNonBlocking(s)) {
    closesocket(s);
    return nullptr;
  }
  // The port is in network order in `at` and is converted back, so that Port() returns a number
  // that ConnectTcpChannel accepts.
  return std::make_unique<LoopbackListener>(s, ntohs(at.sin_port));
}
