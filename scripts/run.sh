#!/usr/bin/env bash
# Builds zorvane (installing what is missing) and starts it in this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
cmake -S "$root" -B "$root/build-run" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF >/dev/null
cmake --build "$root/build-run" --target zorvane zorvane_docs
exec "$root/build-run/zorvane"
