#!/usr/bin/env bash
# Runs a command with one Xvfb screen and one persistent wineserver around it,
# so that every Wine program it starts shares the same server and prefix.
# Usage: scripts/with-wine.sh COMMAND [ARGS...]
set -euo pipefail
velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$velmora_root/scripts/wine-env.sh"

fail() { echo "with-wine.sh: $*" >&2; exit 1; }

display_file=$(mktemp)
xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$display_file"
}
trap cleanup EXIT

# Xvfb picks a free display itself; another server starting at the same
# moment can still take it, so a start that reports no display is retried.
for _ in 1 2 3; do
  : >"$display_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$display_file" ] && break
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  xvfb_pid=
done
[ -s "$display_file" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '[:space:]' <"$display_file")"

# The persistent server comes first, so that the prefix set-up below and
# every program after it share it (a second server cannot start while one
# runs).
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || fail "could not make the Wine prefix $WINEPREFIX"
fi
if [ -x "$velmora_root/scripts/wine-prefix-setup.sh" ]; then
  "$velmora_root/scripts/wine-prefix-setup.sh" || fail "wine-prefix-setup.sh failed"
fi
# Wine's own services start with the first program of a server; start them
# here so that they do not inherit, and hold open, the output pipes of the
# programs run below.
wine wineboot.exe >/dev/null 2>&1 </dev/null || true

"$@"
