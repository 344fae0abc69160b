#!/usr/bin/env bash
# Redraws every picture in resources/art/ with the native build of the
# drawing program. Commit the changed files together with the drawing code.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
cmake --preset native >/dev/null
cmake --build --preset native --target velmora_regenerate_art
