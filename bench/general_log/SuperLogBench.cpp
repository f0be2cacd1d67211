// Super-log fetches: 1,000,000 records of every super-log layout (as many as dataBuffer holds of
// the larger ones) are read through the scripted link and then fetched through the export, next
// to a baseline that runs the same decoder and date split in a plain loop over the same buffer.
// The machine selection of each fetch goes to the link stand-in's real transport.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "bench/general_log/LogBenchRecords.h"
#include "core/DeviceRegistry.h"
#include "core/DeviceTime.h"
#include "logs/SuperLogRecords.h"
#include "tests/support/LinkScript.h"

namespace {

constexpr uint32_t kMachine = 6;

// One row per layout. recordSize is the step through the buffer, so it has to agree with what
// decode reads for that family and version; twoPart adds a split header to the scripted read.
struct Sample {
  uint32_t family, version, recordSize;
  SLogDecoder decode;
  bool twoPart;
  const char* layout;

  uint32_t Records() const { return RecordsThatFit(recordSize); }
};

// A row's index is the benchmark argument. Families 7 and 8 appear twice with one decoder each:
// the version passed in the decode input tells their record sizes apart, 16 or 24 bytes for family
// 8.
const Sample kSamples[] = {
    {0, 0, 12, GetSuperLogData_F0, false, "S1"},
    {6, 0, 12, GetSuperLogData_F6, false, "S2"},
    {5, 0, 16, GetSuperLogData_F5, false, "S3"},
    {3, 0, 12, GetSuperLogData_F3, false, "S4 F3"},
    {4, 0, 12, GetSuperLogData_F4, false, "S4 F4"},
    {9, 0, 12, GetSuperLogData_F9, false, "S5"},
    {8, 0, 16, GetSuperLogData_F8, true, "S6"},
    {8, 1, 24, GetSuperLogData_F8, true, "S7"},
    {7, 0, 16, GetSuperLogData_F7, true, "S8"},
    {7, 16, 20, GetSuperLogData_F7, true, "S9"},
    {12, 0, 28, GetSuperLogData_F12, true, "S10"},
    {2, 18, 20, GetSuperLogData_F2V18, false, "S11"},
    {2, 1042, 26, GetSuperLogData_F2V1042, false, "S12"},
};
// The last valid index, since DenseRange includes its upper end: 13 rows give 12.
constexpr int kLastSample = sizeof kSamples / sizeof kSamples[0] - 1;

std::string Label(const Sample& sample) {
  return std::string(sample.layout) + " R=" + std::to_string(sample.recordSize);
}

std::vector<uint8_t> MakeRecords(const Sample& sample) {
  // The leading :: reaches the shared generator; unqualified, the name would find only this
  // overload, which hides the global one.
  return ::MakeRecords(sample.Records(), sample.recordSize, 54321);
}

// The first command 261 is answered with the total n, the second asks for n records from block 1.
// A two-part layout then gets the header {n, 0}, which puts every record in the first part. The
// host must echo n after the bulk block before the final reply comes. Unlike the general log's
// script, no start block is sent after the second command.
LinkScript ReadScript(const Sample& sample, const std::vector<uint8_t>& records) {
  const uint32_t n = sample.Records();
  LinkScript s;
  s.Command(261, 0, 0).Reply(1, n).Command(261, 1, n).Reply(1, n);
  if (sample.twoPart) s.ReceiveData(Le32({n, 0}));
  s.ReceiveBulk(records).SendData(Le32({n})).Reply(1, 0);
  return s;
}

DeviceContext& ReadRecords(const Sample& sample, const std::vector<uint8_t>& records) {
  return ReadThroughScript(kMachine, sample.family, sample.version, ReadScript(sample, records),
                           _ReadAllSLogData);
}

// The scripted read runs once, before the timed loop, so only fetches are measured.
void BM_SuperLogFetchThroughExport(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const uint32_t n = sample.Records();
  const std::vector<uint8_t> records = MakeRecords(sample);
  DeviceContext& context = ReadRecords(sample, records);
  int32_t v[13];
  for (auto _ : state) {
    // Rewinds the list for each pass; without it, a second iteration would start at the end and
    // time fetches that decode nothing.
    context.slog.cursor = 0;
    for (uint32_t i = 0; i < n; ++i) {
      _GetSuperLogData(kMachine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9,
                       v + 10, v + 11, v + 12);
      // Makes the compiler treat the outputs as used, so the stores are kept.
      benchmark::DoNotOptimize(v);
    }
  }
  if (context.slog.cursor != n) state.SkipWithError("not every record was fetched");
  CountPerFetch(state, n);
  state.SetLabel(Label(sample));
  Registry()->Clear();
}

void BM_SuperLogDecodeBaseline(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const uint32_t n = sample.Records();
  const std::vector<uint8_t> records = MakeRecords(sample);
  // This context is never registered and takes no part in a read; it only supplies the code map
  // the decoder needs.
  const DeviceContext context(kMachine);
  const SLogDecodeInput input{kMachine, sample.version, context.slogCodeMap};
  int32_t v[13];
  for (auto _ : state) {
    const uint8_t* record = records.data();
    for (uint32_t i = 0; i < n; ++i, record += sample.recordSize) {
      const SLogFields f = sample.decode(record, input);
      // Same order as the export's outputs: the machine number, six decoded fields, then the date
      // and time from v[7] on.
      v[0] = static_cast<int32_t>(kMachine);
      v[1] = static_cast<int32_t>(f.enrollNumber1);
      v[2] = static_cast<int32_t>(f.enrollMachine1);
      v[3] = static_cast<int32_t>(f.enrollNumber2);
      v[4] = static_cast<int32_t>(f.enrollMachine2);
      v[5] = static_cast<int32_t>(f.logCode);
      v[6] = static_cast<int32_t>(f.backupNumber);
      SplitDeviceTime(f.time, v + 7, v + 8, v + 9, v + 10, v + 11, v + 12);
      // The split yields the year counted from 2000, so 24 becomes 2024.
      v[7] += 2000;
      benchmark::DoNotOptimize(v);
    }
  }
  CountPerFetch(state, n);
  state.SetLabel(Label(sample));
}

// Both benchmarks run over the same indexes, so results with equal arguments compare the same
// layout and, through the fixed seed, the same bytes.
BENCHMARK(BM_SuperLogFetchThroughExport)->DenseRange(0, kLastSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperLogDecodeBaseline)->DenseRange(0, kLastSample)->Unit(benchmark::kMillisecond);

}  // namespace
