// A general-log and a super-log download of 1,000,000 records over loopback TCP from the
// terminal simulator, through the link operations and through the library, next to the same bytes
// moved over a plain loopback socket with no framing (blocking reads straight into the buffer).
// The benchmarks are built natively only.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ORVEXDLL.h"
#include "core/LittleEndian.h"
#include "platform/DeviceLink.h"
#include "platform/WideText.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "standins/simulator/GeneratedLog.h"
#include "standins/simulator/GeneratedSuperLog.h"
#include "standins/simulator/TerminalSimulator.h"

namespace {

constexpr uint32_t kRecords = 1000000;
constexpr uint32_t kRecordSize = 16;  // family 2, version 1042: one bulk block of 16,000,000 bytes
constexpr size_t kBytes = static_cast<size_t>(kRecords) * kRecordSize;
constexpr uint32_t kMachine = 1;
constexpr uint32_t kWait = 5000;

// The general-log terminal of the downloads: family 2, version 1042, 1,000,000 records.
const TerminalConfig kGeneralLogTerminal{.family = 2, .version = 1042, .records = kRecords};

// The terminal a download reads from, listening on loopback, with the link operations back on
// their real transport; null, the benchmark skipped, when it cannot listen.
std::unique_ptr<TerminalSimulator> StartTerminal(benchmark::State& state,
                                                 const TerminalConfig& config) {
  ScriptedLinkDetach();
  auto simulator = std::make_unique<TerminalSimulator>(config);
  if (simulator->Start()) return simulator;
  state.SkipWithError("the simulator cannot listen");
  return nullptr;
}

// The host's all-records read: 263 for the total, 263 with the start block, the records, the
// echo and the final reply.
bool DownloadAll(uint8_t* buffer) {
  uint32_t status = 0;
  uint32_t total = 0;
  uint32_t n = 0;
  uint32_t last = 0;
  uint8_t block[4];
  if (!LinkSendCommand(263, 0, 0, kWait) || !LinkReceiveReply(&status, &total, kWait)) return false;
  WriteU32(block, 1);
  if (!LinkSendCommand(263, 1, total, kWait) || !LinkSendData(block, 4) ||
      !LinkReceiveReply(&status, &n, kWait) || n != kRecords) {
    return false;
  }
  if (!LinkReceiveBulk(buffer, n * kRecordSize, kWait)) return false;
  WriteU32(block, n);
  return LinkSendData(block, 4) && LinkReceiveReply(&status, &last, kWait);
}

void BM_LinkDownload(benchmark::State& state) {
  const std::unique_ptr<TerminalSimulator> simulator = StartTerminal(state, kGeneralLogTerminal);
  if (!simulator) return;
  LinkSelectMachine(kMachine);
  if (!LinkOpenTcp(0x7F000001, simulator->Port(), 0, 1, 0)) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<uint8_t> buffer(kBytes);
  for (auto _ : state) {
    if (!DownloadAll(buffer.data())) {
      state.SkipWithError("the download failed");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  if (buffer != GenerateLog(RecordLayout::kE, kRecords)) state.SkipWithError("wrong records");
  LinkClose();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

// The same download through the library: connect, probe, and _ReadAllGLogData into the
// context's record buffer, read again and again into the same context (its storage warm).
bool ConnectLibrary(const TerminalSimulator& simulator) {
  WideString text;
  for (char c : std::string("127.0.0.1"))
    text.push_back(static_cast<WCHAR>(c));
  BSTR address = SysAllocString(text.c_str());
  const int32_t connected = _ConnectTcpip(kMachine, &address, simulator.Port(), 0);
  SysFreeString(address);
  return connected != 0;
}

void BM_LibraryDownload(benchmark::State& state) {
  const std::unique_ptr<TerminalSimulator> simulator = StartTerminal(state, kGeneralLogTerminal);
  if (!simulator) return;
  if (!ConnectLibrary(*simulator)) {
    state.SkipWithError("no connection");
    return;
  }
  for (auto _ : state) {
    if (_ReadAllGLogData(kMachine) != 1) {
      state.SkipWithError("the download failed");
      break;
    }
  }
  _Disconnect(kMachine);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

// A host's first download: into a new context, whose record storage this read takes and whose
// pages it touches for the first time. Timed: the download alone; the connect before it (with
// its probe) is reported apart, as connect_ms.
void BM_LibraryFirstDownload(benchmark::State& state) {
  const std::unique_ptr<TerminalSimulator> simulator = StartTerminal(state, kGeneralLogTerminal);
  if (!simulator) return;
  using Clock = std::chrono::steady_clock;
  double connectSeconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!ConnectLibrary(*simulator)) {
      state.SkipWithError("no connection");
      break;
    }
    const Clock::time_point connected = Clock::now();
    if (_ReadAllGLogData(kMachine) != 1) {
      state.SkipWithError("the download failed");
      break;
    }
    const Clock::time_point downloaded = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(downloaded - connected).count());
    connectSeconds += std::chrono::duration<double>(connected - start).count();
    _Disconnect(kMachine);
  }
  _Disconnect(kMachine);
  state.counters["connect_ms"] =
      state.iterations() == 0 ? 0 : connectSeconds * 1000 / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

// The super log's download through the library: 1,000,000 16-byte records of family 5 (one
// bulk block) or family 8 (a split header and two blocks), _ReadAllSLogData into dataBuffer.
void BM_LibrarySuperLogDownload(benchmark::State& state) {
  const auto family = static_cast<uint32_t>(state.range(0));
  const std::unique_ptr<TerminalSimulator> simulator =
      StartTerminal(state, {.family = family, .records = 0, .superLog = {.records = kRecords}});
  if (!simulator) return;
  if (!ConnectLibrary(*simulator)) {
    state.SkipWithError("no connection");
    return;
  }
  for (auto _ : state) {
    if (_ReadAllSLogData(kMachine) != 1) {
      state.SkipWithError("the download failed");
      break;
    }
  }
  _Disconnect(kMachine);
  state.SetLabel(family == 5 ? "one part" : "two parts");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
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

// The same bytes over a plain loopback socket: one request byte, the 16,000,000 bytes back (the
// general log's records, or with argument 1 the super log's).
void BM_PlainSocketBaseline(benchmark::State& state) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size)) {
    state.SkipWithError("cannot listen");
    return;
  }
  const std::vector<uint8_t> log = state.range(0) == 0
                                       ? GenerateLog(RecordLayout::kE, kRecords)
                                       : GenerateSuperLog(SuperLayout::kS3, kRecords);
  std::thread server([&] {
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    uint8_t request;
    while (ReadFully(fd, &request, 1) && WriteFully(fd, log.data(), log.size())) {
    }
    close(fd);
  });
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    state.SkipWithError("no connection");
  } else {
    std::vector<uint8_t> buffer(kBytes);
    for (auto _ : state) {
      const uint8_t request = 1;
      if (!WriteFully(fd, &request, 1) || !ReadFully(fd, buffer.data(), buffer.size())) {
        state.SkipWithError("the transfer failed");
        break;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  close(fd);
  server.join();
  close(listener);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

BENCHMARK(BM_LinkDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryFirstDownload)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LibrarySuperLogDownload)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSocketBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
