#!/usr/bin/env bash
# CTest's emulator for the cross-built programs: runs one Windows program
# under Wine in the project's prefix.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec wine "$@"
