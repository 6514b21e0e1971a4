#!/usr/bin/env bash
# Runs the whole test suite several times while busy loops keep every core
# loaded (scripts/cpu-hog.sh), as a user's machine can be. A test that fails
# only here waits on time where it should wait on an event, or bounds a cost
# too tightly.
# Usage: scripts/test-under-load.sh [runs, default 3] [busy loops, default nproc]
#        [further ctest arguments, e.g. -R churn]
# Prints each run's failures (logs in build/under-load/) and exits 1 if any
# run failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QARN_BUILD_DIR:-$root/build}
runs=${1:-3}
hogs=${2:-$(nproc)}
shift $(($# > 2 ? 2 : $#))

"$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
failed=0
logs="$build/under-load"
mkdir -p "$logs"
for run in $(seq "$runs"); do
  log="$logs/run-$run.log"
  start=$(date +%s)
  if "$root/scripts/cpu-hog.sh" -n "$hogs" -- ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" \
      > "$log" 2>&1; then
    echo "run $run: passed in $(($(date +%s) - start)) s under $hogs busy loops (load $(cut -d' ' -f1 /proc/loadavg))"
  else
    failed=1
    echo "run $run: FAILED in $(($(date +%s) - start)) s under $hogs busy loops; log $log"
    sed -n '/The following tests FAILED/,$p' "$log"
  fi
done
exit "$failed"
