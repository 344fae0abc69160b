#!/usr/bin/env bash
# The native and the 32-bit build of velmora-host, each with its own plug-in,
# equalize the same short file with the same settings; their float64 outputs
# must agree within 1e-9 of the signal's peak. Run it inside
# scripts/with-wine.sh after both builds. Prints one PASS or FAIL line and
# exits non-zero on a failure.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
native=build/native/bin/velmora-host
win32=build/win32/bin/velmora-host.exe
for program in "$native" "$win32"; do
  if [ ! -f "$program" ]; then
    echo "cross-target: FAIL ($program is not built)"
    exit 1
  fi
done

work=build/cross-target
rm -rf "$work"
mkdir -p "$work"
input="$work/input.wav"
"$native" generate "$input" --seconds 0.5 --channels 6 --rate 48000 --format float64 >/dev/null || {
  echo "cross-target: FAIL (cannot make the input)"
  exit 1
}

gains() { local IFS=,; echo "$*"; }
curves=(
  --curve-1 "$(gains 9 9 8 7 6 5 4 3 2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0)"
  --curve-2 "$(gains 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 2 3 4 5 6 7 8 9 9 9)"
  --curve-3 "$(gains 6 6 5 4 3 2 1 0 -1 -2 -3 -3 -4 -4 -4 -4 -4 -4 -3 -3 -2 -1 0 1 2 3 4 5 6 6)"
  --curve-4 "$(gains 0 0 0 0 0 0 0 0 0 0 0 1 2 3 4 5 6 6 5 4 3 2 1 0 0 0 0 0 0 0)"
  --curve-5 "$(gains -18 -18 -18 -18 -15 -12 -9 -6 -3 0 0 0 0 0 0 0 0 0 0 0 0 -3 -6 -9 -12 -15 -18 -18 -18 -18)"
  --curve-6 "$(gains 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -3 -9 -18 -9 -3 0 0 0 0 0 0 0 0 0 0 0)"
)
# name: options of one run. The pins stay float64: rounding to an integer or
# float32 pin could turn a last-bit difference into a whole step.
runs=(
  "fir-unaligned:--algorithm fir --fir-length 2048 --block 1000"
  "fir-aligned:--algorithm fir --fir-length 1024 --block 2048 --gain 4.5"
  "biquad-cut:--algorithm biquad --block 512 --high-cut --low-cut --gain -3"
  "fir-longest:--algorithm fir --fir-length 16384 --block 16384"
  "biquad-odd-block:--algorithm biquad --block 777 --gain 12"
)

failures=0
for run in "${runs[@]}"; do
  name=${run%%:*}
  read -r -a options <<<"${run#*:}"
  native_out="$work/$name-native.wav"
  win32_out="$work/$name-win32.wav"
  if ! "$native" process "$input" "$native_out" "${curves[@]}" "${options[@]}" --output-format float64 --quiet \
    >"$work/$name-native.txt" 2>&1; then
    echo "  $name: the native run failed: $(tail -n 1 "$work/$name-native.txt")"
    failures=$((failures + 1))
    continue
  fi
  if ! scripts/wine-run.sh "$win32" process "Z:$root/$input" "Z:$root/$win32_out" "${curves[@]}" "${options[@]}" \
    --output-format float64 --quiet >"$work/$name-win32.txt" 2>&1; then
    echo "  $name: the 32-bit run failed: $(tail -n 1 "$work/$name-win32.txt")"
    failures=$((failures + 1))
    continue
  fi
  if verdict=$("$native" compare "$native_out" "$win32_out" --tolerance 1e-9); then
    [[ $verdict == *"peak 0,"* ]] && verdict+=" (both outputs silent)"
    echo "  $name: $verdict"
  else
    echo "  $name: $verdict"
    failures=$((failures + 1))
  fi
done

if [ "$failures" -eq 0 ]; then
  echo "cross-target: PASS (${#runs[@]} runs agree within 1e-9)"
else
  echo "cross-target: FAIL ($failures of ${#runs[@]} runs)"
  exit 1
fi
