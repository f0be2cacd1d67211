#!/usr/bin/env bash
# Builds the benchmarks (native, optimised) and runs each. Extra arguments go to every program,
# e.g. --benchmark_min_time=0.05 for a short run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" native -DORVEX_BENCHMARKS=ON
shopt -s nullglob
for program in "$root"/build/native/bin/bench_*; do
  echo "== $(basename "$program")"
  "$program" "$@"
done
