#!/usr/bin/env bash
# Runs a command with one Xvfb screen and one persistent wineserver around it,
# so that every Wine program it starts shares the same server and prefix.
# Usage: scripts/with-wine.sh COMMAND [ARGS...]
set -euo pipefail
velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$velmora_root/scripts/wine-env.sh"
source "$velmora_root/scripts/x-screen.sh"

fail() { echo "with-wine.sh: $*" >&2; exit 1; }

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  stop_screen
}
trap cleanup EXIT

start_screen || fail "Xvfb did not start"

# The persistent server comes first, so that the prefix set-up below and
# every program after it share it (a second server cannot start while one
# runs).
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || fail "could not make the Wine prefix $WINEPREFIX"
  # Programs served by the server that made the prefix stall for seconds
  # now and then (a suite's run on two cores took half as long again); a
  # server started for the finished prefix serves them at once.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || fail "could not start the Wine server again"
fi
if [ -x "$velmora_root/scripts/wine-prefix-setup.sh" ]; then
  "$velmora_root/scripts/wine-prefix-setup.sh" || fail "wine-prefix-setup.sh failed"
fi
# Wine's own services start with the first program of a server; start them
# here so that they do not inherit, and hold open, the output pipes of the
# programs run below.
wine wineboot.exe >/dev/null 2>&1 </dev/null || true

"$@"
