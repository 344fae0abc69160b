#!/usr/bin/env bash
# Rewrites the display's golden pictures from the current build:
#   cmake --build --preset native --target display_pictures && tests/display/golden/regenerate.sh
# The display_pictures test compares each scene with these files: natively
# every channel of every pixel within 8 (of 255); under Wine at most 3 % of
# the pixels further off than 48.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
"$root/build/native/bin/display_pictures" "$root/tests/display/golden"
