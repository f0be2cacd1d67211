# Sourced by the scripts that run Windows programs: a quiet, headless Wine whose server stays up
# between programs, so that each test program starts in a fraction of a second.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvex}
if [[ ! -d $WINEPREFIX ]]; then
  wineboot --init >/dev/null 2>&1 || true
fi
wineserver -p >/dev/null 2>&1 || true
