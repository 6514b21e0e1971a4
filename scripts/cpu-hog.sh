#!/usr/bin/env bash
# Runs a command while busy loops keep every core loaded, as on a machine
# that builds or runs other work, and stops the loops by their process ids
# when the command ends (or the script is interrupted).
#
#   scripts/cpu-hog.sh [-n LOOPS] [-r RUNS] -- COMMAND [ARGS...]
#
# -n: the number of busy loops (default: one per core, nproc).
# -r: run the command this many times under the same loops and print how
#     many runs failed (default 1). The exit status is the last run's for one
#     run, else 1 when any run failed.
set -u

loops=$(nproc)
runs=1
while [ $# -gt 0 ]; do
    case "$1" in
    -n) loops=$2; shift 2 ;;
    -r) runs=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [-n LOOPS] [-r RUNS] -- COMMAND [ARGS...]" >&2
    exit 2
fi

pids=()
stop_loops() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    pids=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$loops"); do
    (while :; do :; done) &
    pids+=($!)
done

failed=0
status=0
for run in $(seq "$runs"); do
    "$@"
    status=$?
    if [ "$status" -ne 0 ]; then
        failed=$((failed + 1))
        echo "cpu-hog: run $run of $runs failed (status $status)" >&2
    fi
done
stop_loops
if [ "$runs" -gt 1 ]; then
    echo "cpu-hog: $failed of $runs runs failed under $loops busy loops"
    [ "$failed" -eq 0 ]
    exit $?
fi
exit "$status"
