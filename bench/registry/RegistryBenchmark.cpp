// Many terminals in one host: the memory a connected context costs, idle and holding records;
// the time of a lookup among 1,000 registered machine numbers; what the exchange lock costs an
// uncontended export call; and 16 threads reading 16 terminals next to one thread reading them
// one after another.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "core/ExchangeLock.h"
#include "standins/simulator/TerminalSimulator.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LinkScript.h"

namespace {

constexpr uint32_t kMachines = 1000;

// The process's memory from the kernel's page counts: resident pages, and the private writable
// pages it has mapped (its committed memory, heap and page storage alike).
struct Memory {
  int64_t resident = 0;
  int64_t committed = 0;
};

Memory ProcessMemory() {
  long pages = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  Memory m;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return m;
  if (std::fscanf(statm, "%ld %ld %ld %ld %ld %ld", &pages, &resident, &shared, &text, &lib,
                  &data) == 6) {
    m.resident = static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
    m.committed = static_cast<int64_t>(data) * sysconf(_SC_PAGESIZE);
  }
  std::fclose(statm);
  return m;
}

// Gives freed heap back to the system, so that each repetition measures from the same start.
void Settle() {
  malloc_trim(0);
}

LinkScript ConnectScript(uint32_t machine) {
  LinkScript s;
  s.Select(machine).Close().OpenTcp(0x7F000001, 5005, 0).Probe(0x00642960);  // family 3, v100
  return s;
}

void DisconnectAllScripted(uint32_t machines) {
  LinkScript close;
  for (uint32_t machine = 1; machine <= machines; ++machine)
    close.Select(machine).Close();
  close.Install();
  _DisconnectAll();
}

// Every repetition connects 1,000 numbers from a settled heap and reports its own figures.
void ConnectThousandIdleContexts(benchmark::State& state) {
  Bstr address("127.0.0.1");
  Memory sum;
  for (auto _ : state) {
    state.PauseTiming();
    Settle();
    const Memory before = ProcessMemory();
    state.ResumeTiming();
    for (uint32_t machine = 1; machine <= kMachines; ++machine) {
      ConnectScript(machine).Install();
      if (_ConnectTcpip(machine, &address, 5005, 0) != 1) state.SkipWithError("connect failed");
    }
    state.PauseTiming();
    const Memory after = ProcessMemory();
    sum.resident += after.resident - before.resident;
    sum.committed += after.committed - before.committed;
    DisconnectAllScripted(kMachines);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations()) * kMachines;
  state.counters["resident_bytes_per_context"] = static_cast<double>(sum.resident) / n;
  state.counters["committed_bytes_per_context"] = static_cast<double>(sum.committed) / n;
  state.counters["connects_per_second"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(ConnectThousandIdleContexts)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 contexts each holding n 9-byte records: the bytes per context beyond the records.
void ContextsHoldingRecords(benchmark::State& state) {
  constexpr uint32_t kContexts = 100;
  constexpr uint32_t kSize = 9;
  const auto n = static_cast<uint32_t>(state.range(0));
  const std::vector<uint8_t> records(size_t{n} * kSize, 0x5A);
  Bstr address("127.0.0.1");
  Memory sum;
  for (auto _ : state) {
    Settle();
    const Memory before = ProcessMemory();
    for (uint32_t machine = 1; machine <= kContexts; ++machine) {
      LinkScript s = ConnectScript(machine);
      s.Select(machine).Command(263, 0, 0).Reply(1, n).Command(263, 1, n).SendData(Le32({1}));
      s.Reply(1, n).ReceiveBulk(records).SendData(Le32({n})).Reply(1, 0);
      s.Install();
      if (_ConnectTcpip(machine, &address, 5005, 0) != 1 || _ReadAllGLogData(machine) != 1) {
        state.SkipWithError("read failed");
      }
      ScriptedLinkReset();  // the stand-in's own record of the calls is not the library's
    }
    const Memory after = ProcessMemory();
    sum.resident += after.resident - before.resident;
    sum.committed += after.committed - before.committed;
    DisconnectAllScripted(kContexts);
  }
  const double contexts = static_cast<double>(state.iterations()) * kContexts;
  const double recordBytes = static_cast<double>(n) * kSize;
  state.counters["resident_beyond_records"] =
      static_cast<double>(sum.resident) / contexts - recordBytes;
  state.counters["committed_beyond_records"] =
      static_cast<double>(sum.committed) / contexts - recordBytes;
}
BENCHMARK(ContextsHoldingRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2);

void LookupAmongThousand(benchmark::State& state) {
  for (uint32_t machine = 1; machine <= kMachines; ++machine) {
    Registry()->CreateDeviceContext(machine * 7919);
  }
  std::mt19937 random(42);
  std::uniform_int_distribution<uint32_t> pick(1, kMachines);
  uint32_t keys[1024];
  for (uint32_t& key : keys)
    key = pick(random) * 7919;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindRegisteredContext(keys[i++ & 1023]));
  }
  Registry()->Clear();
}
BENCHMARK(LookupAmongThousand);

// One uncontended fetch export call (it takes the exchange lock, and finds the context under it).
// The selection goes to the link stand-in's transport. Next to it below: what one take and
// release of the lock costs, the whole of what the lock adds to any export.
constexpr uint32_t kFetchMachine = 3;
constexpr uint32_t kFetchRecords = 1u << 20;

DeviceContext& ContextWithRecords() {
  Registry()->Clear();
  DeviceContext& context = *Registry()->CreateDeviceContext(kFetchMachine);
  context.family = 3;
  context.version = 100;
  context.dataBuffer.Prepare(size_t{kFetchRecords} * 9);
  context.glog = {kFetchRecords, 0, kFetchMachine};
  ScriptedLinkDetach();
  return context;
}

void FetchExportWithLock(benchmark::State& state) {
  DeviceContext& context = ContextWithRecords();
  int32_t v[10];
  for (auto _ : state) {
    if (context.glog.cursor == kFetchRecords) context.glog.cursor = 0;
    benchmark::DoNotOptimize(_GetAllGLogData(kFetchMachine, v, v + 1, v + 2, v + 3, v + 4, v + 5,
                                             v + 6, v + 7, v + 8, v + 9));
  }
  Registry()->Clear();
}
BENCHMARK(FetchExportWithLock);

// What the lock adds to any export that takes it: one uncontended take and release.
void ExchangeLockPair(benchmark::State& state) {
  for (auto _ : state) {
    ExchangeLock lock;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ExchangeLockPair);

// An exchange export over loopback TCP: an all-records read of a one-record log.
void SmallReadOverLoopback(benchmark::State& state) {
  ScriptedLinkDetach();
  TerminalSimulator terminal({.family = 3, .version = 100, .records = 1});
  Bstr address("127.0.0.1");
  if (!terminal.Start() || _ConnectTcpip(600, &address, terminal.Port(), 0) != 1) {
    state.SkipWithError("no terminal");
    return;
  }
  for (auto _ : state) {
    if (_ReadAllGLogData(600) != 1) state.SkipWithError("read failed");
  }
  _Disconnect(600);
}
BENCHMARK(SmallReadOverLoopback)->Unit(benchmark::kMicrosecond);

// 16 terminals of 200,000 records each, read by 16 threads at once or by one thread in turn.
constexpr uint32_t kTerminals = 16;
constexpr uint32_t kTerminalRecords = 200000;

struct Terminals {
  std::vector<std::unique_ptr<TerminalSimulator>> simulators;

  bool Connect() {
    ScriptedLinkDetach();
    Bstr address("127.0.0.1");
    for (uint32_t i = 0; i < kTerminals; ++i) {
      simulators.push_back(std::make_unique<TerminalSimulator>(
          TerminalConfig{.family = 3, .version = 100, .records = kTerminalRecords}));
      if (!simulators.back()->Start()) return false;
      if (_ConnectTcpip(500 + i, &address, simulators.back()->Port(), 0) != 1) return false;
    }
    return true;
  }
  ~Terminals() { _DisconnectAll(); }
};

void ReadSixteenTerminals(benchmark::State& state) {
  const bool threaded = state.range(0) != 0;
  Terminals terminals;
  if (!terminals.Connect()) {
    state.SkipWithError("no terminals");
    return;
  }
  for (auto _ : state) {
    if (threaded) {
      std::vector<std::thread> threads;
      for (uint32_t i = 0; i < kTerminals; ++i)
        threads.emplace_back([i] { _ReadAllGLogData(500 + i); });
      for (std::thread& t : threads)
        t.join();
    } else {
      for (uint32_t i = 0; i < kTerminals; ++i)
        _ReadAllGLogData(500 + i);
    }
  }
  state.SetLabel(threaded ? "16 threads" : "one thread in turn");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTerminals * kTerminalRecords *
                          9);
}
BENCHMARK(ReadSixteenTerminals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
