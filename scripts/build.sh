#!/usr/bin/env bash
# Configures and builds one target. Usage: scripts/build.sh native|native-sanitized|windows
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
shift
case $kind in
  native) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  native-sanitized) args=(-DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON) ;;
  windows) args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
  *) echo "unknown target $kind" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -G Ninja "${args[@]}" "$@" >/dev/null
cmake --build "$root/build/$kind"
