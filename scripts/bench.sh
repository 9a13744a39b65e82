#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all, reporting the median of
# each figure over repeated runs; the full results go to build-bench/results/*.json.
#   scripts/bench.sh [extra Google Benchmark flags, e.g. --benchmark_filter=Sixel]
#   BENCH_REPETITIONS=9 scripts/bench.sh    more repetitions (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
mkdir -p "$build/results"
repetitions=${BENCH_REPETITIONS:-5}
status=0
for b in "$build"/bench/*_bench; do
  name=$(basename "$b")
  echo "== $name"
  # Only the medians are shown: the header, then one line per benchmark.
  if ! "$b" --benchmark_repetitions="$repetitions" --benchmark_display_aggregates_only=true \
       --benchmark_out_format=json --benchmark_out="$build/results/$name.json" "$@" 2>&1 |
       awk '/^(Benchmark|-----)/ || /_median/ || /ERROR/'; then
    status=1
  fi
done
exit "$status"
