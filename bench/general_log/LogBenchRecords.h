// What the general-log and super-log fetch benchmarks share: how many records of a size they
// read, the records themselves, the read through the scripted link that puts them into a list,
// and the per-fetch counter.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DeviceContext.h"
#include "tests/support/LinkScript.h"

inline constexpr uint32_t kMostRecords = 1000000;

// 1,000,000 records of `recordSize` bytes, or as many as dataBuffer holds.
uint32_t RecordsThatFit(uint32_t recordSize);

// `count` records whose times spread over the whole DeviceTime range and whose bytes all vary,
// the same for the same seed.
std::vector<uint8_t> MakeRecords(uint32_t count, uint32_t recordSize, uint32_t seed);

// Registers `machine` as a terminal of the family and version and runs `read` (an all-records
// read export) against `script`. The link operations then go back to the real transport, so
// that the fetches select the number there, as a host's do. Throws when the read fails.
using ReadExport = int32_t(ORVEX_STDCALL*)(uint32_t machine);
DeviceContext& ReadThroughScript(uint32_t machine, uint32_t family, uint32_t version,
                                 const LinkScript& script, ReadExport read);

// The time of one fetch, for `records` fetches an iteration.
void CountPerFetch(benchmark::State& state, uint32_t records);

// Rounds of a baseline and of the fetches over the same records, each run timed on its own, one
// right after the other: the time of both sides of a round is taken on the same machine, so the
// ratio of a round holds where the machine's speed changes from one second to the next (other
// work, another thread on the same core) and a ratio of two benchmarks run seconds apart does
// not. The benchmark's time is the fetches'; the counters are the median time of a record on
// each side and the median of the rounds' ratios. Register it with UseManualTime().
template <typename Baseline, typename Fetches>
void PairedRounds(benchmark::State& state, uint32_t records, Baseline&& baseline,
                  Fetches&& fetches) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> baseTimes, fetchTimes, ratios;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    baseline();
    const Clock::time_point t1 = Clock::now();
    fetches();
    const Clock::time_point t2 = Clock::now();
    const double base = std::chrono::duration<double>(t1 - t0).count();
    const double fetch = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(fetch);
    baseTimes.push_back(base);
    fetchTimes.push_back(fetch);
    ratios.push_back(fetch / base);
  }
  const auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double perRecord = 1e9 / records;  // seconds of a round to nanoseconds of a record
  state.counters["loop_ns"] = median(baseTimes) * perRecord;
  state.counters["fetch_ns"] = median(fetchTimes) * perRecord;
  state.counters["ratio"] = median(ratios);
}
