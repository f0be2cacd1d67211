// 128-bit values to text and back in each radix (a full 128-bit value, the longest text of its
// radix), next to a 64-bit value written and read by the standard library's std::to_chars and
// std::from_chars in the same run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>

#include "users/UInt128Text.h"

namespace {

const UInt128 kFull{{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};

void BM_UInt128ToText(benchmark::State& state) {
  const auto radix = static_cast<uint32_t>(state.range(0));
  WCHAR digits[kMostUInt128Digits];
  UInt128 value = kFull;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(WriteUInt128Digits(value, radix, digits));
    benchmark::ClobberMemory();
  }
}

void BM_UInt128FromText(benchmark::State& state) {
  const auto radix = static_cast<uint32_t>(state.range(0));
  const WideString text = UInt128ToText(kFull, radix);
  for (auto _ : state) {
    WideView view(text);
    benchmark::DoNotOptimize(view);
    benchmark::DoNotOptimize(ReadUInt128Digits(view, radix));
  }
}

// The baseline: a 64-bit value to text and back with the standard library, radix 10.
void BM_Baseline_U64ToCharsAndBack(benchmark::State& state) {
  uint64_t value = UINT64_MAX;
  char text[24];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    const auto written = std::to_chars(text, text + sizeof text, value, 10);
    uint64_t back = 0;
    std::from_chars(text, written.ptr, back, 10);
    benchmark::DoNotOptimize(back);
  }
}

BENCHMARK(BM_UInt128ToText)->Arg(8)->Arg(10)->Arg(16)->Arg(36);
BENCHMARK(BM_UInt128FromText)->Arg(8)->Arg(10)->Arg(16)->Arg(36);
BENCHMARK(BM_Baseline_U64ToCharsAndBack);

}  // namespace
