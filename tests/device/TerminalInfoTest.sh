#!/usr/bin/env bash
# orvex-terminal-info against the simulator program: a terminal with a serial number, product
# code and unique id of its own listens on loopback; the example sets its clock with --set-time
# and prints what names it, its clock (this computer's local time, within a few seconds) and its
# status counts (the general log's records among them).
#
# Usage: TerminalInfoTest.sh SIMULATOR TERMINAL_INFO [EMULATOR]  (EMULATOR: wine when cross-built)
set -euo pipefail
simulator=$1
info=$2
run=${3:-}
work=$(mktemp -d)
said=$work/said
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $pid ]] && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Started from its own folder so that, under Wine, it finds the DLLs beside it.
(cd "$(dirname "$simulator")" && exec $run "./$(basename "$simulator")" --family 3 --version 0x105 \
  --records 37 --super-records 19 --users 23 --serial-number SN-4711-TEST --product-code PX-TERMINAL --unique-id 0A1B2C3D4E5F6071 \
  --lifetime 120) >"$said" 2>&1 &
pid=$!
port=""
for _ in $(seq 300); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$said" | tr -d '\r')
  [[ -n $port ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[[ -n $port ]] || { cat "$said"; echo "the simulator did not start"; exit 1; }

out=$work/out
(cd "$(dirname "$info")" && $run "./$(basename "$info")" --set-time 127.0.0.1 "$port") >"$out" \
  2>"$work/err" || fail "orvex-terminal-info exited with $?"
now=$(date +%s)
tr -d '\r' <"$out" >"$out.txt"
cat "$out.txt"

field() { sed -n "s/^$1 *//p" "$out.txt"; }
expect() {
  local got
  got=$(field "$1")
  [[ $got == "$2" ]] || fail "$1: '$got', not '$2'"
}
expect "serial number" "SN-4711-TEST"
expect "product code" "PX-TERMINAL"
expect "unique id" "0A1B2C3D4E5F6071"
expect "firmware version" "0x105"
expect "model" "family 3, brand 0, numeric user ids"
expect "general-log records" "37"
expect "super-log records" "19"
expect "users" "23"
grep -q "clock set to this computer's local time" "$work/err" || fail "no word of the clock being set"

clock=$(field clock)
when=${clock% (*}
shown=$(date -d "$when" +%s 2>/dev/null) || { fail "clock '$clock'"; shown=0; }
day=$(date -d "$when" +%A 2>/dev/null || true)
((shown <= now && shown + 5 >= now)) || fail "clock $when is not this computer's local time"
[[ $clock == *"($day)" ]] || fail "clock '$clock': not a $day"

# A terminal that is not there: exit status 1 and a word why.
if (cd "$(dirname "$info")" && $run "./$(basename "$info")" 127.0.0.1 1) >/dev/null 2>"$work/err2"; then
  fail "a connect to port 1 succeeded"
fi
grep -q "cannot connect" "$work/err2" || fail "no word of the failed connect"

((failures == 0)) && echo "orvex-terminal-info: all checks passed"
exit $((failures == 0 ? 0 : 1))
