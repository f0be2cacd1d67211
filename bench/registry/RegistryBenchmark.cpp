// Connecting many terminals: the resident memory an idle context costs, and the time of a
// lookup among 1,000 registered machine numbers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LinkScript.h"

namespace {

constexpr uint32_t kMachines = 1000;

// Resident bytes of the process, from the kernel's page counts.
int64_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

void ConnectThousandIdleContexts(benchmark::State& state) {
  Bstr address("127.0.0.1");
  double perContext = 0;
  for (auto _ : state) {
    const int64_t before = ResidentBytes();
    for (uint32_t machine = 1; machine <= kMachines; ++machine) {
      LinkScript s;
      s.Select(machine).Close().OpenTcp(0x7F000001, 5005, 0).Probe(0x00112960);
      s.Install();
      if (_ConnectTcpip(machine, &address, 5005, 0) != 1) state.SkipWithError("connect failed");
    }
    const int64_t after = ResidentBytes();
    perContext = std::max(perContext, static_cast<double>(after - before) / kMachines);
    state.PauseTiming();
    LinkScript close;
    for (uint32_t machine = 1; machine <= kMachines; ++machine)
      close.Select(machine).Close();
    close.Install();
    _DisconnectAll();
    state.ResumeTiming();
  }
  state.counters["resident_bytes_per_context"] = perContext;
  state.counters["connects_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kMachines, benchmark::Counter::kIsRate);
}
BENCHMARK(ConnectThousandIdleContexts)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    benchmark::DoNotOptimize(Registry()->FindDeviceContext(keys[i++ & 1023]));
  }
  for (uint32_t machine = 1; machine <= kMachines; ++machine) {
    Registry()->RemoveDeviceContext(machine * 7919);
  }
}
BENCHMARK(LookupAmongThousand);

}  // namespace
