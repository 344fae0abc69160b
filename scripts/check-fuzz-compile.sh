#!/usr/bin/env bash
# Compiles the sources of every libFuzzer target, and of the libraries they
# link, with clang and the fuzz preset's flags, file by file and without
# generating code (-fsyntax-only): what clang alone rejects (a GCC-only
# warning switch under -Werror, a construct GCC accepts) shows here, at a
# fraction of the cost of building the fuzz preset. scripts/fuzz.sh builds
# and runs the targets themselves.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${JOBS:-4}

cmake --preset fuzz >/dev/null || { echo "fuzz compile: configure failed" >&2; exit 1; }
mapfile -t targets < <(sed -nE 's/^velmora_fuzz_target\(NAME ([a-z0-9_]+).*/\1/p' fuzz/fuzz_targets.cmake)
# The compile commands ninja would run for the targets, each source once,
# without the dependency file and the object.
commands=$(ninja -C build/fuzz -t commands "${targets[@]}" | grep -E ' -c [^ ]+$' |
  sed -E 's/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+ / -fsyntax-only /' | sort -u)
count=$(grep -c . <<<"$commands")
echo "fuzz compile: ${#targets[@]} targets, $count sources"
# Each command runs from the build folder, as ninja runs it.
if ! (cd build/fuzz && xargs -d '\n' -P "$jobs" -n 1 sh -c \
  'eval "$1" || { echo "fuzz compile: ${1##* } failed" >&2; exit 1; }' sh <<<"$commands"); then
  echo "fuzz compile: failed"
  exit 1
fi
echo "fuzz compile: passed"
