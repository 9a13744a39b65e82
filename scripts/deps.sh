#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those that are missing.
#   scripts/deps.sh build   what building and running the program needs
#   scripts/deps.sh test    that, plus what the tests need
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  dpkg-dev file           # the Debian package: its dependencies from the linked libraries
  libpng-dev zlib1g-dev   # kitty graphics: 1-bit PNG images
  libcups2-dev            # printing through the print spooler
  libcli11-dev            # the command line's argument parsing
  nlohmann-json3-dev      # the stage report as JSON
)
test_packages=(
  libgtest-dev libgmock-dev   # unit and end-to-end tests
  libbenchmark-dev            # benchmarks
  libvterm-dev                # end-to-end tests: the terminal emulator the binary runs in
  libsixel-dev libsixel-bin   # decoding sixel output back into pixels in tests
  cups cups-client cups-bsd   # a real print spooler for the printer test
  clang libclang-rt-14-dev    # fuzzing (libFuzzer) and LeakSanitizer
  xvfb xterm imagemagick fonts-dejavu-core  # screenshots of the graphs in a real terminal
  ngspice                     # the outside simulator the exact stage network is checked against
  man-db groff-base           # the manual page shown without warnings (also installed), --help checked against it
  lintian                     # the Debian package checked by Debian's own checker
  ccache                      # compilations already made taken from its cache
  gnuplot-nox                 # the command line's benchmark: gnuplot drawing the same table to a PNG
  mlterm kitty                # the same in a second sixel terminal and a kitty terminal
)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == test ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
