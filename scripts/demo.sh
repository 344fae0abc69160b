#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in and our host,
# makes a 6-channel test signal and equalizes it through velmora-host, once
# with each algorithm: channels 1 to 4 get the four built-in presets, channel
# 5 a user preset saved into the plug-in's preset folder, channel 6 a notch
# given as a curve. Each run writes a setup file of its setting next to its
# output. Everything but the preset lands in build/demo/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target velmora velmora-host
host=build/native/bin/velmora-host
demo=build/demo
mkdir -p "$demo"

"$host" presets --save "Demo Smile" \
  --curve 6,6,5,4,3,2,1,0,-1,-2,-3,-3,-4,-4,-4,-4,-4,-4,-3,-3,-2,-1,0,1,2,3,4,5,6,6
notch=0,0,0,0,0,0,0,0,0,0,0,0,0,0,-3,-9,-18,-9,-3,0,0,0,0,0,0,0,0,0,0,0
presets=(--preset-1 "Comb Curve" --preset-2 "Low Boost" --preset-3 "High Boost" --preset-4 "Mid Cut"
  --preset-5 "Demo Smile" --curve-6 "$notch")

"$host" generate "$demo/test-signal.wav" --seconds 20 --channels 6 --rate 48000 --format float32
"$host" process "$demo/test-signal.wav" "$demo/test-signal-fir.wav" "${presets[@]}" \
  --algorithm fir --fir-length 4096 --block 4096 --save-setup "$demo/test-signal-fir.dat"
"$host" process "$demo/test-signal.wav" "$demo/test-signal-biquad.wav" "${presets[@]}" \
  --algorithm biquad --gain -3 --save-setup "$demo/test-signal-biquad.dat"
