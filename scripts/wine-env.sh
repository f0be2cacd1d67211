# Sourced by the scripts that run Windows programs: a quiet, headless Wine whose server and
# services stay up between programs, so that each test program starts in a fraction of a second.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvex}
if [[ ! -d $WINEPREFIX ]]; then
  wineboot --init </dev/null >/dev/null 2>&1 || true
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
# Start Wine's services now, detached from any output that a test runner waits on: a service
# that a test program started would inherit its output pipe and keep the runner waiting.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
