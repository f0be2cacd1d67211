#!/usr/bin/env bash
# Compares the export table of the built DLL with core/ORVEXDLL.def (every name at its ordinal,
# nothing more) and checks that the two outside libraries are imported by ordinal only.
# Usage: scripts/check-abi.sh path/to/ORVEXDLL.dll
set -euo pipefail
dll=$1
root=$(cd "$(dirname "$0")/.." && pwd)
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
dump=$("$objdump" -p "$dll")

# The names and ordinals of the .def, as the build reads them (cmake/DefFile.cmake).
table=$(mktemp)
trap 'rm -f "$table"' EXIT
cmake -DDEF="$root/core/ORVEXDLL.def" -DOUT="$table" -P "$root/cmake/DefFile.cmake"
expected=$(sort "$table")

base=$(sed -n 's/.*Export Address Table -- Ordinal Base \([0-9]*\).*/\1/p' <<<"$dump")
actual=$(awk -v base="$base" '
  /\[Ordinal\/Name Pointer\] Table/ { named = 1; next }
  named && /^$/ { named = 0 }
  named && match($0, /\[ *[0-9]+\] +[^ ]+/) {
    split(substr($0, RSTART, RLENGTH), part, /[][ ]+/)
    print part[3], part[2] + base
  }' <<<"$dump" | sort)
slots=$(awk '/Export Address Table -- Ordinal Base/ { on = 1; next } on && /^$/ { on = 0 }
  on && /Export RVA/ { n++ } END { print n + 0 }' <<<"$dump")

status=0
if [[ "$expected" != "$actual" ]]; then
  echo "export table differs from core/ORVEXDLL.def (< .def, > DLL):"
  diff <(echo "$expected") <(echo "$actual") || true
  status=1
fi
if [[ "$slots" != "$(wc -l <<<"$expected")" ]]; then
  echo "the DLL has $slots exported functions, the .def lists $(wc -l <<<"$expected")"
  status=1
fi
for lib in RAVELCOM.dll LETTRAST.dll; do
  byName=$(awk -v lib="$lib" '
    $0 ~ "DLL Name: " lib { on = 1; getline; next }
    on && /^[ \t]*$/ { on = 0 }
    on && $0 !~ /<none>/ { print }' <<<"$dump")
  if [[ -n "$byName" ]]; then
    echo "$lib is imported by name:"
    echo "$byName"
    status=1
  fi
done
[[ $status == 0 ]] && echo "ABI check: $(wc -l <<<"$expected") exports at their ordinals; outside libraries imported by ordinal"
exit $status
