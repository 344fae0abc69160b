#!/usr/bin/env bash
# Runs once per test run inside the Wine prefix, after wineboot. A fresh
# prefix knows no "Arial" or "Palatino", and GDI+ draws no text at all in a
# family it cannot find: Wine's font replacements map each to the installed
# metric-compatible free font. Without a window manager on the Xvfb screen,
# Wine waits for one whenever a managed top-level window is shown or
# destroyed; unmanaged windows skip that wait. Settings already in the
# prefix are not written again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

# key (under HKEY_CURRENT_USER), value name, data
settings=(
  'Software\Wine\Fonts\Replacements|Arial|Liberation Sans'
  'Software\Wine\Fonts\Replacements|Palatino|P052'
  'Software\Wine\X11 Driver|Managed|N'
)

user_reg="$WINEPREFIX/user.reg"

# Whether user.reg holds the value in the key; user.reg doubles each
# backslash of a key name.
has_setting() {
  local section="[${1//\\/\\\\}]" line="\"$2\"=\"$3\""
  [ -f "$user_reg" ] || return 1
  SECTION="$section" LINE="$line" awk '
    index($0, "[") == 1 { inside = (index($0, ENVIRON["SECTION"]) == 1) }
    inside && $0 == ENVIRON["LINE"] { found = 1 }
    END { exit found ? 0 : 1 }' "$user_reg"
}

for setting in "${settings[@]}"; do
  IFS='|' read -r key name data <<<"$setting"
  has_setting "$key" "$name" "$data" && continue
  if [[ "$key" == *Fonts* ]] && ! fc-list : family | tr ',' '\n' | grep -qxF "$data"; then
    echo "wine-prefix-setup: font family '$data' is not installed (needed for $name)" >&2
    exit 1
  fi
  wine reg add "HKEY_CURRENT_USER\\$key" /v "$name" /t REG_SZ /d "$data" /f >/dev/null 2>&1
done

# The first window of a run makes Wine start the desktop process, which
# inherits that program's stderr and outlives it: CTest would then wait for
# the pipe until its timeout. Starting it here, detached from every pipe,
# lets each test program end when it returns.
wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
