#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest. Its output goes through a file rather than
# the pipe that ctest reads: a Wine service that the program starts inherits the program's output
# handles and outlives it, and with a pipe ctest would wait for that service to end, never
# returning. The program's exit status is this script's.
# Usage: wine-run.sh PROGRAM [ARGUMENTS...]
set -u
out=$(mktemp)
wine "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit "$status"
