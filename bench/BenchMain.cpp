// The benchmarks link the library's objects directly, so they run its load and unload.
#include <benchmark/benchmark.h>

#include "library/Application.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!LibraryLoad()) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  LibraryUnload();
  return 0;
}
