#!/usr/bin/env bash
# Builds everything and runs every test through CTest (no display needed).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVAFT_BUILD_DIR:-$here/build}
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
