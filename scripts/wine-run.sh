#!/usr/bin/env bash
# CTest's emulator for the cross-built programs: runs one Windows program
# under Wine in the project's prefix. A test that sets VELMORA_OWN_DESKTOP
# (velmora_own_desktop in cmake/Testing.cmake) runs on an X screen of its
# own, in a Wine desktop of its own: the focus, the activation, the pointer
# and the screen's pixels are then the program's alone, whatever runs beside
# it.
set -euo pipefail
velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$velmora_root/scripts/wine-env.sh"
if [ -z "${VELMORA_OWN_DESKTOP:-}" ]; then
  exec wine "$@"
fi

source "$velmora_root/scripts/x-screen.sh"
start_screen || { echo "wine-run.sh: Xvfb did not start" >&2; exit 1; }
# The desktop's own process outlives the program by a moment and holds its
# output open; it ends with its screen.
trap stop_screen EXIT

# Wine puts a program into the desktop its name is registered for, and makes
# that desktop as large as the screen.
program=$(basename "$1")
desktop="velmora-${program%.*}"
wine reg add "HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$program\\Explorer" \
  /v Desktop /t REG_SZ /d "$desktop" /f >/dev/null 2>&1
wine reg add 'HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops' \
  /v "$desktop" /t REG_SZ /d "$screen_size" /f >/dev/null 2>&1

status=0
wine "$@" || status=$?
exit "$status"
