#!/usr/bin/env bash
# Builds the Debian package of zorvane for /usr (installing what is missing) and
# prints its path: build-package/zorvane_<version>_<arch>.deb. The version is the
# project's, its dependencies come from the libraries the program links.
#   scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
build="$root/build-package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target zorvane zorvane_docs
log="$build/cpack.log"
if ! cpack --config "$build/CPackConfig.cmake" -B "$build" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$log"
