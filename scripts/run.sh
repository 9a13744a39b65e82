#!/usr/bin/env bash
# Builds zorvane (installing what is missing) and starts it in this terminal.
# When the program is up to date nothing is printed before it starts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-run"
targets=(zorvane zorvane_docs)
"$root/scripts/deps.sh" build
# Once configured, the build itself runs CMake again when a CMakeLists.txt changes.
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF >/dev/null
fi
if [[ $(cmake --build "$build" --target "${targets[@]}" -- -n 2>&1) != "ninja: no work to do." ]]; then
  cmake --build "$build" --target "${targets[@]}"
fi
exec "$build/zorvane"
