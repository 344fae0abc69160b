#!/usr/bin/env bash
# Rewrites the gallery's golden images from the current build:
#   cmake --build --preset native --target widget_gallery && tests/widgets/golden/regenerate.sh
# The widgets_gallery test compares each page with these files, allowing each
# colour channel of each pixel to differ by 8 (of 255).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
"$root/build/native/bin/widget_gallery" "$root/tests/widgets/golden"
