#!/usr/bin/env bash
# Extra CI runs of the console library:
#  (a) its tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan), run by ctest;
#  (b) the libFuzzer targets built with clang (build-fuzz), each run for a
#      fixed time on the seed corpus that fuzz_make_seeds writes.
# Usage: scripts/ci-extra.sh [seconds per fuzzer, default 30]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${1:-${QARN_FUZZ_SECONDS:-30}}
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
export QT_QPA_PLATFORM=offscreen

echo "== sanitizer build of the console library and its tests"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DQARN_SANITIZE=ON -DQARN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every target of the console folder: the library and its test programs.
cmake --build "$root/build-asan" --target console/all -j "$jobs"
# Leak checking is left off: the toolkit keeps process-wide objects alive on
# purpose; every other finding fails the run.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
if ! ctest --test-dir "$root/build-asan/console" --output-on-failure -j "$jobs" --timeout 300; then
  echo "ci-extra: console library tests failed under the sanitizers" >&2
  status=1
fi

echo "== fuzz targets"
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DQARN_FUZZ=ON \
  -DQARN_TESTS=OFF -DQARN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fuzzers="fuzz_sysex_receive fuzz_bulk_reassembly fuzz_vdt_decoder fuzz_console_file fuzz_editor_file fuzz_user_key_file
fuzz_lh5_decoder fuzz_lib_converters fuzz_lib_file_accessor"
# shellcheck disable=SC2086
cmake --build "$root/build-fuzz" --target fuzz_make_seeds $fuzzers -j "$jobs"
seeds="$root/build-fuzz/fuzz-seeds"
corpus="$root/build-fuzz/fuzz-corpus"
rm -rf "$seeds"
"$root/build-fuzz/fuzz-bin/fuzz_make_seeds" "$seeds"
export ASAN_OPTIONS=detect_leaks=0
for f in $fuzzers; do
  mkdir -p "$corpus/$f" "$root/build-fuzz/fuzz-crashes/$f"
  echo "-- $f (${fuzz_seconds}s)"
  if ! "$root/build-fuzz/fuzz-bin/$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$root/build-fuzz/fuzz-crashes/$f/" \
      "$corpus/$f" "$seeds/$f" > "$root/build-fuzz/$f.log" 2>&1; then
    echo "$f FAILED; its log:" >&2
    tail -60 "$root/build-fuzz/$f.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units" "$root/build-fuzz/$f.log" || true
  fi
done
if [ "$status" -eq 0 ]; then
  echo "ci-extra: sanitizer tests and fuzzers passed"
else
  echo "ci-extra: FAILED" >&2
fi
exit "$status"
