#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in and our host,
# and shows what the host sees of the plug-in.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target velmora velmora-host
build/native/bin/velmora-host info
