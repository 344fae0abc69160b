#!/usr/bin/env bash
# Runs once per test run inside the Wine prefix, after wineboot: a fresh
# prefix knows no "Arial" or "Palatino", and GDI+ draws no text at all in a
# family it cannot find. Wine's font replacements map each to the installed
# metric-compatible free font. Does nothing when the prefix has them already.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

key='HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements'
declare -A replacements=(
  [Arial]="Liberation Sans"
  [Palatino]="P052"
)

user_reg="$WINEPREFIX/user.reg"
missing=()
for face in "${!replacements[@]}"; do
  line="\"$face\"=\"${replacements[$face]}\""
  if ! { [ -f "$user_reg" ] && grep -qxF "$line" "$user_reg"; }; then
    missing+=("$face")
  fi
done
for face in "${missing[@]}"; do
  family=${replacements[$face]}
  if ! fc-list : family | tr ',' '\n' | grep -qxF "$family"; then
    echo "wine-prefix-setup: font family '$family' is not installed (needed for $face)" >&2
    exit 1
  fi
  wine reg add "$key" /v "$face" /t REG_SZ /d "$family" /f >/dev/null 2>&1
done

# The first window of a run makes Wine start the desktop process, which
# inherits that program's stderr and outlives it: CTest would then wait for
# the pipe until its timeout. Starting it here, detached from every pipe,
# lets each test program end when it returns.
wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
