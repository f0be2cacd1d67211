#!/usr/bin/env bash
# Configures and builds one target in build/KIND.
# Usage: scripts/build.sh native|native-sanitized|native-tsan|windows|windows-makefiles
#        [cmake options] [-- build options]
# native-tsan is built with ThreadSanitizer, for the tests of many threads at once.
# windows-makefiles is the Windows target built with Unix Makefiles instead of Ninja, so that the
# build is known to hold with either generator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
shift
# Arguments before "--" go to the configure, those after it to the build (e.g. --target NAME).
configure=()
while (($#)) && [[ $1 != -- ]]; do
  configure+=("$1")
  shift
done
(($#)) && shift
generator=Ninja
build=(cmake --build "$root/build/$kind")
windows=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake")
case $kind in
  native) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  native-sanitized) args=(-DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON) ;;
  native-tsan) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_THREAD_SANITIZER=ON) ;;
  windows) args=("${windows[@]}") ;;
  windows-makefiles)
    args=("${windows[@]}")
    generator="Unix Makefiles"
    build+=(--parallel "$(nproc)")
    ;;
  *) echo "unknown target $kind" >&2; exit 2 ;;
esac
# The configure's progress is kept quiet; its warnings and errors (on stderr) show, and when it
# fails all that it printed does.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S "$root" -B "$root/build/$kind" -G "$generator" "${args[@]}" "${configure[@]}" >"$log"; then
  cat "$log" >&2
  echo "configure of $kind failed" >&2
  exit 1
fi
"${build[@]}" "$@"
