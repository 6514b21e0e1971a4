#!/usr/bin/env bash
# Extra CI runs:
#  (a) the tests of the console library, the widgets and the add-ons built
#      with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), run
#      by ctest (a window test that fails only by crashing fails here too);
#      and the window churn of the host (every window of every add-on) with
#      leak detection;
#  (b) the console link's, the memory interface's, the host bridge's and the
#      host program's tests built with ThreadSanitizer (build-tsan), every
#      report a failure (of the test programs and of the programs they start);
#  (c) the libFuzzer targets built with clang (build-fuzz), every library
#      they link instrumented too, each run for a fixed time on the seed
#      corpus that fuzz_make_seeds writes;
#  (d) the window shots with their text-fit and colour checks on an X server
#      (Xvfb, the xcb platform a user's desktop runs), where fonts, styles and
#      the pointer's place can differ from the offscreen runs, the host's
#      menus clicked with the mouse and their keys pressed there, and
#      Windows > Tile there.
# Usage: scripts/ci-extra.sh [seconds per fuzzer, default 30]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${1:-${QARN_FUZZ_SECONDS:-30}}
jobs=${QARN_JOBS:-$(nproc)}
if [ "$jobs" -gt 8 ]; then jobs=8; fi
export QT_QPA_PLATFORM=offscreen

echo "== window shots and their checks on an X server"
status=0
build=${QARN_BUILD_DIR:-$root/build}
xhome=$(mktemp -d)
if ! HOME="$xhome" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/test-bin/window_shot_test" > "$build/window-shots-x11.log" 2>&1; then
  echo "ci-extra: the window shots failed on the X server; their log:" >&2
  grep -v "^QStandardPaths" "$build/window-shots-x11.log" | tail -60 >&2
  status=1
fi
# Every item of every menu of the host's bar clicked with the mouse there, and
# every key of the menus pressed in a workspace window.
if ! HOME="$xhome" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/test-bin/host_menu_mouse_test" > "$build/menu-mouse-x11.log" 2>&1; then
  echo "ci-extra: the menus did not answer the mouse on the X server; their log:" >&2
  grep -v "^QStandardPaths" "$build/menu-mouse-x11.log" | tail -60 >&2
  status=1
fi
# Windows > Tile with the bundle's windows there.
if ! HOME="$xhome" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/test-bin/host_workspace_tile_test" > "$build/workspace-tile-x11.log" 2>&1; then
  echo "ci-extra: Tile left windows out of the workspace or out of sight on the X server; its log:" >&2
  grep -v "^QStandardPaths" "$build/workspace-tile-x11.log" | tail -60 >&2
  status=1
fi
rm -rf "$xhome"

echo "== sanitizer build of the console library, the widgets and the add-ons, and their tests"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DQARN_SANITIZE=ON -DQARN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every target of these folders: the libraries, the add-ons and their test programs.
asan_folders="console widgets addons"
# shellcheck disable=SC2086
cmake --build "$root/build-asan" --target $(printf '%s/all ' $asan_folders) -j "$jobs"
# Leak checking is left off: the toolkit keeps process-wide objects alive on
# purpose; every other finding fails the run.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for folder in $asan_folders; do
  if ! ctest --test-dir "$root/build-asan/$folder" --output-on-failure -j "$jobs" --timeout 300; then
    echo "ci-extra: $folder tests failed under the sanitizers" >&2
    status=1
  fi
done

echo "== window churn under AddressSanitizer with leak detection"
# Every window of the Windows menu of every add-on of the bundle, opened and
# closed in the host for a few cycles; a leak fails the run. The toolkit's
# process-wide objects that it keeps on purpose are suppressed, by name
# (tests/support/lsan-suppressions.txt).
cmake --build "$root/build-asan" --target host_window_churn_test -j "$jobs"
if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
    LSAN_OPTIONS="suppressions=$root/tests/support/lsan-suppressions.txt:print_suppressions=0" \
    QARN_CHURN_CYCLES=3 timeout 900 "$root/build-asan/test-bin/host_window_churn_test" \
    > "$root/build-asan/window-churn.log" 2>&1; then
  echo "ci-extra: the window churn failed under AddressSanitizer; its log:" >&2
  tail -80 "$root/build-asan/window-churn.log" >&2
  status=1
else
  grep -E "^window churn" "$root/build-asan/window-churn.log" || true
fi

echo "== ThreadSanitizer build of the console link, the memory interface and the host bridge, and their tests"
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DQARN_TSAN=ON -DQARN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The console link's test programs, the memory interface's, the host
# bridge's and the host program's, and the bundle that the host's tests load
# (its programs, libraries, add-ons and files: target qarn_bundle), not the
# other test programs, which the runs above already built and ran; each test
# program carries tests/support/tsan_qt_locks.cpp.
# Each runs once. The host program's tests also start qarn-editor and
# qarn-console-sim of this build, which carry the same announcements and
# write their reports to the same folder.
tsan_tests="link_command_tests link_container_tests link_damaged_document_tests link_document_tests
  link_end_to_end_tests link_frame_tests link_handler_tests link_library_tests link_meter_version_tests
  link_sync_tests memapi_interface_tests ge_plugin_test ge_ports_test host_test host_program_test"
# shellcheck disable=SC2086
cmake --build "$root/build-tsan" --target qarn_bundle $tsan_tests -j "$jobs"
tsan_logs="$root/build-tsan/tsan-logs"
rm -rf "$tsan_logs"
mkdir -p "$tsan_logs"
# Every process writes its reports to a log of its own; a report fails the run
# even where it would not change a test's result.
export TSAN_OPTIONS="suppressions=$root/tests/support/tsan-suppressions.txt:halt_on_error=0:die_after_fork=0:log_path=$tsan_logs/report:second_deadlock_stack=1"
for t in $tsan_tests; do
  if ! timeout 900 "$root/build-tsan/test-bin/$t" > "$tsan_logs/$t.log" 2>&1; then
    echo "ci-extra: $t failed under ThreadSanitizer; its log:" >&2
    tail -40 "$tsan_logs/$t.log" >&2
    status=1
  fi
done
unset TSAN_OPTIONS
if ls "$tsan_logs"/report.* >/dev/null 2>&1; then
  echo "ci-extra: ThreadSanitizer reports ($(cat "$tsan_logs"/report.* | grep -c '^WARNING: ThreadSanitizer'));" \
    "the first:" >&2
  head -80 "$(ls "$tsan_logs"/report.* | head -1)" >&2
  status=1
else
  echo "ThreadSanitizer: no reports"
fi

echo "== fuzz targets"
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DQARN_FUZZ=ON \
  -DQARN_TESTS=OFF -DQARN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every target that fuzz/CMakeLists.txt declares (qarn_fuzzer), with every
# library it links built with coverage and the sanitizers.
fuzzers=$(cat "$root/build-fuzz/fuzz-bin/fuzzers.txt")
cmake --build "$root/build-fuzz" --target qarn_fuzzers -j "$jobs"
seeds="$root/build-fuzz/fuzz-seeds"
corpus="$root/build-fuzz/fuzz-corpus"
rm -rf "$seeds"
"$root/build-fuzz/fuzz-bin/fuzz_make_seeds" "$seeds"
# A count in the data may make the toolkit reserve room it never touches; the
# sanitizer's allocator would fill such a block, so one above 1 GiB fails as it
# may in the editor (the toolkit takes the failure as damaged data). What a
# target really uses is held to 2 GiB.
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024
for f in $fuzzers; do
  mkdir -p "$corpus/$f" "$root/build-fuzz/fuzz-crashes/$f"
  echo "-- $f (${fuzz_seconds}s)"
  if ! "$root/build-fuzz/fuzz-bin/$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -malloc_limit_mb=4096 -timeout=10 \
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
