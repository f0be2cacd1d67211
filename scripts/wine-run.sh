#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest. Its output goes through a file rather than
# the pipe that ctest reads: a Wine service that the program starts inherits the program's output
# handles and outlives it, and with a pipe ctest would wait for that service to end, never
# returning. The program's exit status is this script's, except that a program that ends with 0
# without GoogleTest's closing verdict has not run its tests: when Wine's server goes down, the
# programs under it end that way, and that is a failure.
# Usage: wine-run.sh PROGRAM [ARGUMENTS...]
set -u
out=$(mktemp)
wine "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
if ((status == 0)) && ! grep -q '^\[  PASSED  \]' "$out"; then
  echo "wine-run.sh: $1 ended with 0 before its tests' verdict (has Wine's server gone down?)"
  status=1
fi
rm -f "$out"
exit "$status"
