/*
 * Sizes and fills the record buffers and loads them into a context registered afresh for each
 * read, so the benchmarks on top differ only in the layouts and the export they pass.
 */
#include "bench/general_log/LogBenchRecords.h"

#include <stdexcept>

#include "core/DeviceRegistry.h"

uint32_t RecordsThatFit(uint32_t recordSize) {
  const uint32_t fit = static_cast<uint32_t>(kDataBufferSize / recordSize);
  return fit < kMostRecords ? fit : kMostRecords;
}

std::vector<uint8_t> MakeRecords(uint32_t count, uint32_t recordSize, uint32_t seed) {
  std::vector<uint8_t> bytes(size_t{count} * recordSize);
  uint32_t state = seed;
  for (uint8_t& b : bytes) {
    // Unsigned wraparound keeps the state modulo 2^32; the byte comes from bits 16 to 23 because
    // the lowest bits of such a generator repeat after short periods.
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

DeviceContext& ReadThroughScript(uint32_t machine, uint32_t family, uint32_t version,
                                 const LinkScript& script, ReadExport read) {
  Registry()->Clear();
  DeviceContext& context = *Registry()->CreateDeviceContext(machine);
  context.family = family;
  context.version = version;
  script.Install();
  // A read that returns 1 but leaves scripted steps unused also counts as failed.
  if (read(machine) != 1 || ScriptedLinkPending() != 0) {
    Registry()->Clear();
    throw std::runtime_error("read failed");
  }
  ScriptedLinkDetach();
  return context;
}

void CountPerFetch(benchmark::State& state, uint32_t records) {
  // Inverting the rate gives seconds per record: 10 iterations of 1,000,000 records in 0.5 s show
  // as 50 ns.
  state.counters["per_fetch"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * records,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
