#!/usr/bin/env bash
# Configures (once) and builds the whole tree into build/ (or $QARN_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QARN_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${QARN_CMAKE_ARGS:-}
fi
cmake --build "$build" -j "${QARN_JOBS:-$(nproc)}"
