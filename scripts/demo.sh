#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in and our host,
# makes a 6-channel test signal and equalizes it through velmora-host with a
# different curve on each channel, once with each algorithm. Everything lands
# in build/demo/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target velmora velmora-host
host=build/native/bin/velmora-host
demo=build/demo
mkdir -p "$demo"

# One curve per line, channel 1 first: 30 band gains in dB, 24.8 Hz to 20.2 kHz.
cat >"$demo/curves.txt" <<'CURVES'
# 1 bass boost
9 9 8 7 6 5 4 3 2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
# 2 treble boost
0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 2 3 4 5 6 7 8 9 9 9
# 3 smile
6 6 5 4 3 2 1 0 -1 -2 -3 -3 -4 -4 -4 -4 -4 -4 -3 -3 -2 -1 0 1 2 3 4 5 6 6
# 4 mid presence
0 0 0 0 0 0 0 0 0 0 0 1 2 3 4 5 6 6 5 4 3 2 1 0 0 0 0 0 0 0
# 5 telephone band
-18 -18 -18 -18 -15 -12 -9 -6 -3 0 0 0 0 0 0 0 0 0 0 0 0 -3 -6 -9 -12 -15 -18 -18 -18 -18
# 6 notch at 1 kHz
0 0 0 0 0 0 0 0 0 0 0 0 0 0 -3 -9 -18 -9 -3 0 0 0 0 0 0 0 0 0 0 0
CURVES

"$host" generate "$demo/test-signal.wav" --seconds 20 --channels 6 --rate 48000 --format float32
"$host" process "$demo/test-signal.wav" "$demo/test-signal-fir.wav" --curves "$demo/curves.txt" \
  --algorithm fir --fir-length 4096 --block 4096
"$host" process "$demo/test-signal.wav" "$demo/test-signal-biquad.wav" --curves "$demo/curves.txt" \
  --algorithm biquad --gain -3
