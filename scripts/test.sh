#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test twice: in an
# ordinary build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# ZORVANE_JOBS caps the parallel compile and test jobs (default: every core);
# ZORVANE_WERROR=ON fails the ordinary build on any compiler warning.
jobs=${ZORVANE_JOBS:-$(nproc)}
"$root/scripts/deps.sh" test

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== ordinary build"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_WERROR="${ZORVANE_WERROR:-OFF}"
echo "== sanitizer build (address, undefined, leak)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF
