#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and builds the library for both targets:
# build/native/bin/libORVEXDLL.so and build/windows/bin/ORVEXDLL.dll.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" native
"$root/scripts/build.sh" windows
ls -l "$root/build/native/bin/libORVEXDLL.so" "$root/build/windows/bin/ORVEXDLL.dll"
