#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and runs the tests of both targets: natively with
# AddressSanitizer and UndefinedBehaviorSanitizer (and the tests of many threads with
# ThreadSanitizer), and cross-built for 32-bit Windows under Wine,
# with the check of the DLL's export table; builds the Windows target once more with Unix
# Makefiles, so that the build holds with either generator; then the fuzzers for a bounded time
# and a short run of the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

echo "== native (sanitized)"
"$root/scripts/build.sh" native-sanitized
(cd "$root/build/native-sanitized" && ctest --output-on-failure -j"$jobs")

echo "== native (ThreadSanitizer): many threads at once"
"$root/scripts/build.sh" native-tsan -- --target concurrency_tests capture_tests
# The thousand-terminal test measures the memory it gives back, which ThreadSanitizer's shadow
# memory keeps: it runs in the other builds.
(cd "$root/build/native-tsan" &&
  GTEST_FILTER='-ManyTerminals.*' ctest --output-on-failure -R "concurrency_tests|capture_tests")

echo "== windows (i686, under Wine)"
"$root/scripts/build.sh" windows
"$root/scripts/check-abi.sh" "$root/build/windows/bin/ORVEXDLL.dll"
source "$root/scripts/wine-env.sh"
(cd "$root/build/windows" && ctest --output-on-failure -j"$jobs")

echo "== windows (i686) with Unix Makefiles, build only"
"$root/scripts/build.sh" windows-makefiles

echo "== fuzzers"
"$root/scripts/fuzz.sh"

echo "== benchmarks (short run)"
"$root/scripts/bench.sh" --benchmark_min_time=0.05
