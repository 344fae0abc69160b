#!/usr/bin/env bash
# Rewrites the editor's golden pictures from the current build:
#   cmake --build --preset native --target editor_pictures && tests/editor/golden/regenerate.sh
# The editor_pictures test compares each scene's client area with these
# files: natively every channel of every pixel within 8 (of 255); under Wine
# a share of the pixels may be further off (see editor_pictures_test.cpp).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
"$root/build/native/bin/editor_pictures" "$root/tests/editor/golden"
