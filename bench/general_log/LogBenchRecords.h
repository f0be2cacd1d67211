// What the general-log and super-log fetch benchmarks share: how many records of a size they
// read, the records themselves, the read through the scripted link that puts them into a list,
// and the per-fetch counter.
#pragma once

#include <benchmark/benchmark.h>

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
