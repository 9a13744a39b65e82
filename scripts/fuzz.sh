#!/usr/bin/env bash
# Bounded fuzzing of every fuzz target with libFuzzer (clang), all targets at once.
#   scripts/fuzz.sh [seconds-per-target]     (default 60)
# Each target starts from a copy of its seed corpus in fuzz/corpus/; a crash leaves
# its input in build-fuzz/crashes/<target>/ and makes the script fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/deps.sh" test

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF >/dev/null
targets=$(cd "$root/fuzz/corpus" && ls)
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" --target $targets

work="$build/work"
rm -rf "$work"
mkdir -p "$work" "$build/crashes"
pids=()
for t in $targets; do
  mkdir -p "$work/$t/corpus" "$build/crashes/$t"
  cp -r "$root/fuzz/corpus/$t/." "$work/$t/corpus/"
  (cd "$work/$t" && ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$t" -max_total_time="$seconds" \
     -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/crashes/$t/" corpus \
     >"$work/$t/log" 2>&1) &
  pids+=($!)
done

status=0
i=0
for t in $targets; do
  if wait "${pids[$i]}"; then result=ok; else result=CRASH; status=1; fi
  runs=$(grep -oE 'Done [0-9]+ runs' "$work/$t/log" | grep -oE '[0-9]+' || echo "?")
  printf '%-24s %-6s %s executions\n' "$t" "$result" "$runs"
  [[ $result == ok ]] || tail -n 30 "$work/$t/log"
  i=$((i + 1))
done
exit $status
