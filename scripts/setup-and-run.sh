#!/usr/bin/env bash
# Installs every package, builds the editor and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${QARN_BUILD_DIR:-$root/build}
if [ -x "$build/bundle/bin/qarn-editor" ]; then
  exec "$build/bundle/bin/qarn-editor" "$@"
fi
echo "Built in $build/bundle."
