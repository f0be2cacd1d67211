// Copying 1,000 users (a 1416-byte template and a password each) from one simulated terminal
// to another over loopback TCP through the library, next to two plain loopback sockets making
// the same round trips with the same bytes and no framing: per user, two reads from the source
// (a command out; a reply and the piece back) and two writes to the target (a command out and a
// reply back; the piece out and a reply back). The benchmarks are built natively only.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "ORVEXDLL.h"
#include "platform/WideText.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "standins/simulator/GeneratedUsers.h"
#include "standins/simulator/TerminalSimulator.h"

namespace {

constexpr uint32_t kUsers = 1000;
constexpr uint32_t kSource = 1;
constexpr uint32_t kTarget = 2;
constexpr uint32_t kTemplate = 0;  // backup number of the template
constexpr uint32_t kPassword = 10;
constexpr uint32_t kBlock = 1416;

bool Connect(uint32_t machine, const TerminalSimulator& simulator) {
  WideString text;
  for (char c : std::string("127.0.0.1"))
    text.push_back(static_cast<WCHAR>(c));
  BSTR address = SysAllocString(text.c_str());
  const int32_t connected = _ConnectTcpip(machine, &address, simulator.Port(), 0);
  SysFreeString(address);
  return connected != 0;
}

// Every seeded user has block 0 and a password.
bool CopyOne(uint32_t enroll, std::vector<int32_t>& block) {
  uint32_t privilege = 0;
  uint32_t password = 0;
  return _GetEnrollData1(kSource, enroll, kTemplate, &privilege, block.data(), nullptr) != 0 &&
         _GetEnrollData1(kSource, enroll, kPassword, &privilege, nullptr, &password) != 0 &&
         _SetEnrollData1(kTarget, enroll, kTemplate, privilege, block.data(), 0) != 0 &&
         _SetEnrollData1(kTarget, enroll, kPassword, privilege, nullptr, password) != 0;
}

void BM_LibraryCopy(benchmark::State& state) {
  ScriptedLinkDetach();
  TerminalSimulator source({.family = 3, .version = 100, .users = {.users = kUsers}});
  TerminalSimulator target({.family = 3, .version = 100, .users = {.users = 0}});
  if (!source.Start() || !target.Start()) {
    state.SkipWithError("the simulators cannot listen");
    return;
  }
  if (!Connect(kSource, source) || !Connect(kTarget, target)) {
    state.SkipWithError("no connection");
    _DisconnectAll();
    return;
  }
  std::vector<int32_t> block(kBlock / 4);
  for (auto _ : state) {
    for (uint32_t i = 0; i < kUsers; ++i) {
      if (!CopyOne(SeededEnrollNumber(i), block)) {
        state.SkipWithError("a copy failed");
        break;
      }
    }
  }
  _DisconnectAll();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUsers);
}

bool ReadFully(int fd, uint8_t* p, size_t length) {
  while (length != 0) {
    const ssize_t n = recv(fd, p, length, 0);
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteFully(int fd, const uint8_t* p, size_t length) {
  while (length != 0) {
    const ssize_t n = send(fd, p, length, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// A plain loopback server: for each request of `requestBytes`, `answerBytes` back.
class PlainServer {
 public:
  PlainServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ok_ = listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
          listen(listener_, 1) == 0 &&
          getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) == 0;
    at_ = at;
  }
  ~PlainServer() {
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  // Serves the requests of the source (true: a command, the reply and the piece back) or the
  // target (a command and a reply, the piece and a reply) in the order of one user's copy.
  void Serve(bool source) {
    thread_ = std::thread([this, source] {
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      std::vector<uint8_t> buffer(8 + kBlock);
      for (;;) {
        const bool served =
            source
                ? ReadFully(fd, buffer.data(), 12) && WriteFully(fd, buffer.data(), 8 + kBlock) &&
                      ReadFully(fd, buffer.data(), 12) && WriteFully(fd, buffer.data(), 8 + 4)
                : ReadFully(fd, buffer.data(), 12) && WriteFully(fd, buffer.data(), 8) &&
                      ReadFully(fd, buffer.data(), kBlock) && WriteFully(fd, buffer.data(), 8) &&
                      ReadFully(fd, buffer.data(), 12) && WriteFully(fd, buffer.data(), 8) &&
                      ReadFully(fd, buffer.data(), 4) && WriteFully(fd, buffer.data(), 8);
        if (!served) break;
      }
      close(fd);
    });
  }

  int Connect() const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&at_), sizeof at_) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  bool ok() const { return ok_; }

 private:
  int listener_ = -1;
  bool ok_ = false;
  sockaddr_in at_{};
  std::thread thread_;
};

void BM_PlainSocketBaseline(benchmark::State& state) {
  PlainServer sourceServer;
  PlainServer targetServer;
  if (!sourceServer.ok() || !targetServer.ok()) {
    state.SkipWithError("cannot listen");
    return;
  }
  sourceServer.Serve(true);
  targetServer.Serve(false);
  const int source = sourceServer.Connect();
  const int target = targetServer.Connect();
  std::vector<uint8_t> buffer(8 + kBlock);
  if (source < 0 || target < 0) {
    state.SkipWithError("no connection");
  } else {
    for (auto _ : state) {
      for (uint32_t i = 0; i < kUsers; ++i) {
        const bool copied =
            WriteFully(source, buffer.data(), 12) && ReadFully(source, buffer.data(), 8 + kBlock) &&
            WriteFully(source, buffer.data(), 12) && ReadFully(source, buffer.data(), 8 + 4) &&
            WriteFully(target, buffer.data(), 12) && ReadFully(target, buffer.data(), 8) &&
            WriteFully(target, buffer.data(), kBlock) && ReadFully(target, buffer.data(), 8) &&
            WriteFully(target, buffer.data(), 12) && ReadFully(target, buffer.data(), 8) &&
            WriteFully(target, buffer.data(), 4) && ReadFully(target, buffer.data(), 8);
        if (!copied) {
          state.SkipWithError("the exchange failed");
          break;
        }
      }
    }
  }
  if (source >= 0) close(source);
  if (target >= 0) close(target);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUsers);
}

BENCHMARK(BM_LibraryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSocketBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
