#!/usr/bin/env bash
# Installs what is missing, builds what is not built and runs every test
# offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QARN_BUILD_DIR:-$root/build}
# Installs only what is missing (nothing, once the set-up command has run).
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
