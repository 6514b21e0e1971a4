#!/usr/bin/env bash
# Installs every package, builds the editor and starts it. Arguments go to
# the editor (for instance --midi-socket PATH). Without MIDI the editor runs
# offline; without a display it runs offscreen (Ctrl+C quits it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --desktop
"$root/scripts/build.sh"
build=${QARN_BUILD_DIR:-$root/build}
editor="$build/bundle/bin/qarn-editor"
if [ ! -x "$editor" ]; then
  echo "Built in $build/bundle; the editor $editor is missing." >&2
  exit 1
fi
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the editor runs offscreen. Ctrl+C quits it."
  export QT_QPA_PLATFORM=offscreen
fi
echo "Starting $editor"
exec "$editor" "$@"
