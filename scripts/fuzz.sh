#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus
# (fuzz/NAME/corpus, copied so the repository is not written). Any crash fails.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
shopt -s nullglob
targets=("$root"/fuzz/*/CMakeLists.txt)
((${#targets[@]})) || { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVEX_FUZZERS=ON -DORVEX_TESTS=OFF >/dev/null
# Only the fuzz programs: the shared library is not needed, and clang's sanitizer runtime is
# linked into programs, not into a shared library built with --no-undefined.
programs=()
for cml in "${targets[@]}"; do programs+=("fuzz_$(basename "$(dirname "$cml")")"); done
cmake --build "$root/build/fuzz" --target "${programs[@]}"
for cml in "${targets[@]}"; do
  dir=$(dirname "$cml")
  name=$(basename "$dir")
  work=$(mktemp -d)
  [[ -d $dir/corpus ]] && cp -r "$dir/corpus/." "$work/"
  echo "== fuzz $name for ${seconds}s"
  (cd "$work" && "$root/build/fuzz/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -rss_limit_mb=4096 "$work" 2>&1 | tail -n 12)
  status=${PIPESTATUS[0]}
  rm -rf "$work"
  [[ $status == 0 ]] || { echo "fuzz_$name failed"; exit 1; }
done
