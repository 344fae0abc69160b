#!/usr/bin/env bash
# velmora-host validate at one level (default 5, the full matrix) on both
# targets: the native build, then the shipped DLL under Wine. Builds what is
# missing first. Prints both tables and one line per target, and exits
# non-zero when a check fails on either.
#
#   scripts/validate.sh [LEVEL]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
level=${1:-5}
jobs=${JOBS:-4}

cmake --preset native >/dev/null && cmake --build --preset native -j "$jobs" --target velmora velmora-host >/dev/null ||
  { echo "validate.sh: native build failed" >&2; exit 1; }
cmake --preset win32 >/dev/null && cmake --build --preset win32 -j "$jobs" --target velmora velmora-host >/dev/null ||
  { echo "validate.sh: win32 build failed" >&2; exit 1; }

build/native/bin/velmora-host validate --level "$level"
native_status=$?
scripts/with-wine.sh scripts/wine-run.sh build/win32/bin/velmora-host.exe validate --level "$level"
win32_status=$?

for target in native win32; do
  status_name=${target}_status
  if [ "${!status_name}" -eq 0 ]; then echo "validate level $level, $target: passed"; else echo "validate level $level, $target: failed"; fi
done
[ "$native_status" -eq 0 ] && [ "$win32_status" -eq 0 ]
