#!/usr/bin/env bash
# Null-modem serial lines for the Windows tests under Wine. Each pair is two pseudo-terminals
# joined by socat and linked in the Wine prefix as COM n, the port the library opens, and COM
# n+100, the test's end of the line. ctest starts a test program's pairs before the program and
# stops them after it (orvex_null_modem_pairs in tests/CMakeLists.txt).
#
#   null-modem.sh start STATE_DIR [hang-up:]N...
#   null-modem.sh stop STATE_DIR
#
# A hang-up pair ends when the test closes its end, so that the library's side is hung up as a
# line whose adapter is unplugged. A lock per port in the prefix keeps two test runs that share
# the prefix off the same pair, and a pair that no one stops ends by itself after five idle
# minutes.
set -euo pipefail
action=$1
state=$2
shift 2
: "${WINEPREFIX:?is not set: source scripts/wine-env.sh before running the Windows tests}"
devices=$WINEPREFIX/dosdevices
locks=$WINEPREFIX/orvex-null-modem
offset=100

# True when process PID is the socat of COM PORT's pair.
owns() {
  grep -qaz -- "link=$devices/com$2\$" "/proc/$1/cmdline" 2>/dev/null
}

# Stops the pairs whose process ids STATE_DIR records, and removes their links.
stop_pairs() {
  local pidfile pid port
  for pidfile in "$state"/com*.pid; do
    [[ -e $pidfile ]] || continue
    pid=$(<"$pidfile")
    port=$(basename "$pidfile" .pid)
    port=${port#com}
    # Only the socat that this script started for the port: a stale id may name another process.
    # An ended socat may stay a zombie for long, with no command line: that is what is waited for.
    if owns "$pid" "$port"; then
      kill "$pid" 2>/dev/null || true
      # A socat still waiting for its test's end does not heed the signal at once.
      for _ in $(seq 40); do
        owns "$pid" "$port" || break
        sleep 0.05
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$devices/com$port" "$devices/com$((port + offset))" "$pidfile"
  done
}

start_pairs() {
  local pair port peer lock
  local -a ends
  mkdir -p "$state" "$locks"
  stop_pairs
  for pair in "$@"; do
    port=${pair#hang-up:}
    peer=$((port + offset))
    if [[ $pair == hang-up:* ]]; then
      # The test's end first, waiting until the test opens it: socat then holds no handle of its
      # own on it, so that it ends when the test closes it. COM n appears only after that.
      ends=("pty,raw,echo=0,wait-slave,pty-interval=0.01,link=$devices/com$peer"
            "pty,raw,echo=0,link=$devices/com$port")
    else
      ends=("pty,raw,echo=0,link=$devices/com$port" "pty,raw,echo=0,link=$devices/com$peer")
    fi
    exec {lock}>"$locks/com$port.lock"
    if ! flock -w 360 "$lock"; then
      echo "COM$port is held by another test run in $WINEPREFIX" >&2
      exit 1
    fi
    rm -f "$devices/com$port" "$devices/com$peer"
    # socat inherits the lock and holds it for as long as the pair lives.
    socat -T 300 "${ends[@]}" </dev/null >"$state/com$port.log" 2>&1 &
    echo $! >"$state/com$port.pid"
    exec {lock}>&-
    for _ in $(seq 100); do
      [[ -L $devices/com$peer ]] && break
      sleep 0.05
    done
    if [[ ! -L $devices/com$peer ]]; then
      echo "socat did not link COM$peer:" >&2
      cat "$state/com$port.log" >&2
      exit 1
    fi
    echo "COM$port <-> COM$peer"
  done
}

case $action in
  start) start_pairs "$@" ;;
  stop) stop_pairs ;;
  *) echo "usage: null-modem.sh start STATE_DIR [hang-up:]N... | stop STATE_DIR" >&2; exit 2 ;;
esac
