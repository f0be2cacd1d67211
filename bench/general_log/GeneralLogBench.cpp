// General-log fetches: 1,000,000 records of each record size (as many as dataBuffer holds of the
// 24-byte records) and of each brand and composite decoder are read through the scripted link
// and then fetched through the export, whose selection of the machine number goes to the link
// stand-in's real transport; next to two baselines over the same records: a plain loop that
// calls the same decoder directly (inlined where the build lets it) with the same date split, and
// the same through the decoder's function pointer (no export, lookup or selection in either).
// BM_FetchAgainstInlinedLoop times the fetches and the plain loop in paired rounds: the ratio the
// fetch path is judged by.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "bench/general_log/LogBenchRecords.h"
#include "core/DeviceRegistry.h"
#include "core/DeviceTime.h"
#include "logs/GeneralLogBrandRecords.h"
#include "logs/GeneralLogRecords.h"
#include "tests/support/LinkScript.h"

namespace {

constexpr uint32_t kMachine = 5;

struct Sample {
  uint32_t family, version, recordSize;
  GLogDecoder decode;
  bool twoPart;
  const char* name;

  uint32_t Records() const { return RecordsThatFit(recordSize); }
};

const Sample kSamples[] = {
    {0, 0, 8, GetGeneralLogData_F0, false, "F0"},
    {2, 0, 9, GetGeneralLogData_F2, false, "F2"},
    {3, 545, 12, GetGeneralLogData_F3V545, false, "F3V545"},
    {11, 0, 13, GetGeneralLogData_F11, false, "F11"},
    {2, 1042, 16, GetGeneralLogData_F2V1042, false, "F2V1042"},
    // Brand codes (brand 0), composite codes and family 9's raw field.
    {5, 0, 8, GetGeneralLogData_F5, false, "F5 brand"},
    {4, 0, 9, GetGeneralLogData_F4, false, "F4 brand"},
    {7, 15, 12, GetGeneralLogData_F7, true, "F7 brand"},
    {7, 16, 16, GetGeneralLogData_F7, true, "F7V16 brand"},
    {8, 0, 12, GetGeneralLogData_F8, true, "F8 composite"},
    {8, 1, 16, GetGeneralLogData_F8, true, "F8V1 composite"},
    {12, 0, 24, GetGeneralLogData_F12, true, "F12 composite"},
    {9, 0, 12, GetGeneralLogData_F9, false, "F9"},
};
constexpr int kLastSample = sizeof kSamples / sizeof kSamples[0] - 1;

std::vector<uint8_t> MakeRecords(const Sample& sample) {
  return ::MakeRecords(sample.Records(), sample.recordSize, 12345);
}

// The all-records read of the sample's records, one part or two (all in the first).
LinkScript ReadScript(const Sample& sample, const std::vector<uint8_t>& records) {
  const uint32_t n = sample.Records();
  LinkScript s;
  s.Command(263, 0, 0).Reply(1, n).Command(263, 1, n).SendData(Le32({1})).Reply(1, n);
  if (sample.twoPart) s.ReceiveData(Le32({n, 0}));
  s.ReceiveBulk(records).SendData(Le32({n})).Reply(1, 0);
  return s;
}

// Registers the machine and reads the records into its general log through the scripted link.
DeviceContext& ReadRecords(const Sample& sample, const std::vector<uint8_t>& records) {
  return ReadThroughScript(kMachine, sample.family, sample.version, ReadScript(sample, records),
                           _ReadAllGLogData);
}

std::string Label(const Sample& sample) {
  return std::string(sample.name) + " R=" + std::to_string(sample.recordSize);
}

// How a benchmark calls the fetch export: by name, as the library's own objects are linked into
// the benchmark (a release build links with link-time optimisation, which may inline the
// export's frame into the benchmark's loop), or through its address, as a host calls the
// library: a call that nothing is inlined across, with the export's whole entry and exit.
enum class ExportCall { ByName, ThroughAddress };

// Fetches the `n` records of the list from its first, into `v`; true when every one was handed
// out.
template <ExportCall kCall>
bool FetchEveryRecord(DeviceContext& context, uint32_t n, int32_t* v) {
  auto fetch = _GetGeneralLogData;
  if constexpr (kCall == ExportCall::ThroughAddress) benchmark::DoNotOptimize(fetch);
  context.glog.cursor = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if constexpr (kCall == ExportCall::ThroughAddress) {
      fetch(kMachine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9);
    } else {
      _GetGeneralLogData(kMachine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                         v + 9);
    }
    benchmark::DoNotOptimize(v);
  }
  return context.glog.cursor == n;
}

void BM_FetchThroughExport(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const uint32_t n = sample.Records();
  const std::vector<uint8_t> records = MakeRecords(sample);
  DeviceContext& context = ReadRecords(sample, records);
  int32_t v[10];
  bool complete = true;
  for (auto _ : state)
    complete = FetchEveryRecord<ExportCall::ByName>(context, n, v) && complete;
  if (!complete) state.SkipWithError("not every record was fetched");
  CountPerFetch(state, n);
  state.SetLabel(Label(sample));
  Registry()->Clear();
}

// A whole all-records read of 1,000,000 records; the stand-in's copy of the bulk block into
// dataBuffer is the only copy of the records.
void BM_ReadThroughExport(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const std::vector<uint8_t> records = MakeRecords(sample);
  DeviceContext& context = ReadRecords(sample, records);
  const LinkScript s = ReadScript(sample, records);
  for (auto _ : state) {
    state.PauseTiming();
    s.Install();
    state.ResumeTiming();
    if (_ReadAllGLogData(kMachine) != 1) state.SkipWithError("read failed");
  }
  if (context.glog.count != sample.Records()) state.SkipWithError("not every record was read");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * records.size());
  state.SetLabel(Label(sample));
  ScriptedLinkReset();
  Registry()->Clear();
}

// The plain loop: the decoder called by name, so that the compiler may inline it (a release
// build links with link-time optimisation), with the same date split and stores.
template <GLogDecoder Decode>
void InlinedLoop(const uint8_t* record, uint32_t n, uint32_t size, const GLogDecodeInput& input,
                 int32_t* v) {
  for (uint32_t i = 0; i < n; ++i, record += size) {
    const GLogFields f = Decode(record, input);
    v[0] = static_cast<int32_t>(f.extraValue);
    v[1] = static_cast<int32_t>(f.enrollNumber);
    v[2] = static_cast<int32_t>(f.enrollMachine);
    v[3] = static_cast<int32_t>(f.modeCode);
    SplitDeviceTime(f.time, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9);
    v[4] += 2000;
    benchmark::DoNotOptimize(v);
  }
}

using Loop = void (*)(const uint8_t*, uint32_t, uint32_t, const GLogDecodeInput&, int32_t*);
// In the order of kSamples.
const Loop kInlinedLoops[] = {
    InlinedLoop<GetGeneralLogData_F0>,      InlinedLoop<GetGeneralLogData_F2>,
    InlinedLoop<GetGeneralLogData_F3V545>,  InlinedLoop<GetGeneralLogData_F11>,
    InlinedLoop<GetGeneralLogData_F2V1042>, InlinedLoop<GetGeneralLogData_F5>,
    InlinedLoop<GetGeneralLogData_F4>,      InlinedLoop<GetGeneralLogData_F7>,
    InlinedLoop<GetGeneralLogData_F7>,      InlinedLoop<GetGeneralLogData_F8>,
    InlinedLoop<GetGeneralLogData_F8>,      InlinedLoop<GetGeneralLogData_F12>,
    InlinedLoop<GetGeneralLogData_F9>,
};
static_assert(sizeof kInlinedLoops / sizeof kInlinedLoops[0] == kLastSample + 1);

void BM_InlinedBaseline(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const uint32_t n = sample.Records();
  const std::vector<uint8_t> records = MakeRecords(sample);
  const GLogDecodeInput input{kMachine, sample.family, 0, sample.version, 0};
  int32_t v[10];
  for (auto _ : state)
    kInlinedLoops[state.range(0)](records.data(), n, sample.recordSize, input, v);
  CountPerFetch(state, n);
  state.SetLabel(Label(sample));
}

// The fetches and the plain loop in paired rounds (PairedRounds): the ratio of a fetch to a
// record of the loop, the figure the fetch path is judged by.
template <ExportCall kCall>
void BM_FetchAgainstInlinedLoop(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const uint32_t n = sample.Records();
  const std::vector<uint8_t> records = MakeRecords(sample);
  DeviceContext& context = ReadRecords(sample, records);
  const GLogDecodeInput input{kMachine, sample.family, 0, sample.version, 0};
  const Loop loop = kInlinedLoops[state.range(0)];
  int32_t v[10];
  bool complete = true;
  PairedRounds(
      state, n, [&] { loop(records.data(), n, sample.recordSize, input, v); },
      [&] { complete = FetchEveryRecord<kCall>(context, n, v) && complete; });
  if (!complete) state.SkipWithError("not every record was fetched");
  state.SetLabel(Label(sample));
  Registry()->Clear();
}

void BM_DecodeBaseline(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  const uint32_t n = sample.Records();
  const std::vector<uint8_t> records = MakeRecords(sample);
  const GLogDecodeInput input{kMachine, sample.family, 0, sample.version, 0};
  int32_t v[10];
  for (auto _ : state) {
    const uint8_t* record = records.data();
    for (uint32_t i = 0; i < n; ++i, record += sample.recordSize) {
      const GLogFields f = sample.decode(record, input);
      v[0] = static_cast<int32_t>(f.extraValue);
      v[1] = static_cast<int32_t>(f.enrollNumber);
      v[2] = static_cast<int32_t>(f.enrollMachine);
      v[3] = static_cast<int32_t>(f.modeCode);
      SplitDeviceTime(f.time, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9);
      v[4] += 2000;
      benchmark::DoNotOptimize(v);
    }
  }
  CountPerFetch(state, n);
  state.SetLabel(Label(sample));
}

// The frame's own cost: fetches at the end of a list (the lookup, the lock, the owner and end
// tests; no decoder, no selection).
void BM_FetchAtTheEnd(benchmark::State& state) {
  Registry()->Clear();
  Registry()->CreateDeviceContext(kMachine);
  int32_t v[10];
  for (auto _ : state) {
    for (uint32_t i = 0; i < kMostRecords; ++i) {
      benchmark::DoNotOptimize(_GetGeneralLogData(kMachine, v, v + 1, v + 2, v + 3, v + 4, v + 5,
                                                  v + 6, v + 7, v + 8, v + 9));
    }
  }
  CountPerFetch(state, kMostRecords);
  Registry()->Clear();
}

// The date split of one DeviceTime, from the first day of the range to its last.
void BM_SplitDeviceTime(benchmark::State& state) {
  const DeviceTime t = static_cast<DeviceTime>(state.range(0));
  int32_t v[6];
  for (auto _ : state) {
    DeviceTime x = t;
    benchmark::DoNotOptimize(x);
    SplitDeviceTime(x, v, v + 1, v + 2, v + 3, v + 4, v + 5);
    benchmark::DoNotOptimize(v);
  }
}

BENCHMARK(BM_FetchThroughExport)->DenseRange(0, kLastSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThroughExport)->DenseRange(0, 4)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InlinedBaseline)->DenseRange(0, kLastSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline)->DenseRange(0, kLastSample)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FetchAgainstInlinedLoop, ExportCall::ByName)
    ->DenseRange(0, kLastSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FetchAgainstInlinedLoop, ExportCall::ThroughAddress)
    ->DenseRange(0, kLastSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitDeviceTime)->Arg(0)->Arg(86400 * 366)->Arg(1000000000)->Arg(0xFFFFFFFF);

}  // namespace
