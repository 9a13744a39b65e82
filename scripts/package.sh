#!/usr/bin/env bash
# Builds the Debian package of zorvane for /usr (installing what is missing) and
# prints its path: build-package/zorvane_<version>_<arch>.deb. The version is the
# project's, its dependencies come from the libraries the program links, and the
# program is compiled and linked with Debian's hardening flags (dpkg-buildflags).
#   scripts/package.sh [build folder]    (default: build-package)
# ZORVANE_JOBS caps the parallel compile jobs (default: every core);
# ZORVANE_MAINTAINER="Name <address>" sets the package's Maintainer (the CMake
# cache variable of that name; its default is in cmake/Install.cmake).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
build=$(realpath -m "${1:-$root/build-package}")
jobs=${ZORVANE_JOBS:-$(nproc)}
settings=()
[[ -n ${ZORVANE_MAINTAINER:-} ]] && settings+=("-DZORVANE_MAINTAINER=$ZORVANE_MAINTAINER")
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF "${settings[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
log="$build/cpack.log"
if ! cpack --config "$build/CPackConfig.cmake" -B "$build" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$log"
