#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the library for both targets
# (build/native/bin/libORVEXDLL.so and build/windows/bin/ORVEXDLL.dll), then shows the whole road:
# a simulated terminal listens on loopback, and the example host program connects to it over
# TCP, probes it, downloads its general log and prints the decoded records.
# Extra arguments go to the example (e.g. --csv).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" native
"$root/scripts/build.sh" windows
ls -l "$root/build/native/bin/libORVEXDLL.so" "$root/build/windows/bin/ORVEXDLL.dll"

bin=$root/build/native/bin
said=$(mktemp)
# A family-3 terminal with 25 records; it stops by itself after two minutes at the latest.
"$bin/orvex-simulator" --family 3 --version 0 --records 25 --port 0 --lifetime 120 >"$said" &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true; wait "$simulator" 2>/dev/null || true; rm -f "$said"' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$said")
  [[ -n $port ]] && break
  kill -0 "$simulator" 2>/dev/null || break
  sleep 0.1
done
[[ -n $port ]] || { echo "the simulator did not start" >&2; exit 1; }
echo "== $(cat "$said")"
"$bin/orvex-download-log" "$@" 127.0.0.1 "$port"
