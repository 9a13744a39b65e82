#!/bin/sh
# Screenshots of the frequency-response graph as the program shows it in real
# terminals under a virtual X server: as a sixel image in xterm's VT340 emulation,
# and as the character rendering in plain xterm. Each screenshot is checked:
# the sixel one must show the program's image pixel for pixel, the character one
# the graph's titles and labels as text and the curve in braille.
#
#   scripts/graph-screenshots.sh [OUTPUT_DIR]     (default: build/screenshots)
#
# Needs: xvfb, xterm, imagemagick, fonts-dejavu-core; builds the program first.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build/screenshots"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in Xvfb xterm import compare convert c++; do
  command -v "$tool" >/dev/null || { echo "graph-screenshots: $tool is missing" >&2; exit 2; }
done

if [ ! -x "$root/build/zorvane" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
fi
cmake --build "$root/build" --target zorvane >/dev/null

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

c++ -std=c++20 -O1 -o "$work/session_driver" "$root/scripts/session_driver.cpp" -lutil

# A virtual X server on the first free display number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

# The session: a data set typed in, the graph module drawing the default table on
# the screen, the range dialog passed with Enter, the graph, a key, the exit.
cat >"$work/session" <<'SESSION'
wait Your Choice?
send 2
wait (F_low1)?
send 10\r
wait (F_low2)?
send 20\r
wait (F_high)?
send 100000\r
wait (Avs)?
send -50\r
wait Comments:
send DEFAULT TABLE\r
wait Your Choice?
send 4
wait [D]raw [T]able
send d
wait text[F]ile
send s
wait default limits
send n
wait Press a Key to return to menu
send \r
wait [RET] to use these values
send \r
waitraw MARKER
pause 800
shot NAME
send \r
wait [P]hase response graph?
send q
wait Your Choice?
send \e
wait ARE YOU SURE?
send y
SESSION

# shoot NAME MARKER XTERM-OPTIONS...: runs the session in an xterm, takes the
# screenshot when the graph is complete.
shoot() {
  name=$1 marker=$2
  shift 2
  rm -f "$work/$name.ready" "$work/$name.done"
  sed -e "s/MARKER/$marker/" -e "s/NAME/$name/" "$work/session" >"$work/$name.session"
  SHOT_DIR=$work LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    xterm "$@" -geometry 80x25+0+0 -bw 0 -b 0 -fa 'DejaVu Sans Mono' -fs 12 \
      -e "$work/session_driver" "$work/$name.session" "$root/build/zorvane" &
  xterm_pid=$!
  for _ in $(seq 400); do [ -e "$work/$name.ready" ] && break; sleep 0.05; done
  [ -e "$work/$name.ready" ] || { echo "graph-screenshots: no graph in $name" >&2; kill $xterm_pid; exit 1; }
  import -window root -crop 800x500+0+0 +repage "$out/$name.png"
  touch "$work/$name.done"
  wait $xterm_pid
  cp "$work/output.raw" "$work/$name.raw"
}

shoot frequency-response-sixel '\\eP0;1;0q' -ti vt340
shoot frequency-response-characters 'FREQUENCY RESPONSE' -ti vt420

# Check 1: the sixel screenshot holds the image the program sent, pixel for pixel.
# The image is the last sixel of the session, at the window's top-left corner.
LastSixel() {
  # The bytes from the last sixel introducer to its terminator.
  perl -0777 -ne 'if (/.*(\eP0;1;0q.*?\e\\)/s) { print $1 }' "$1"
}
LastSixel "$work/frequency-response-sixel.raw" >"$work/sent.six"
[ -s "$work/sent.six" ] || { echo "graph-screenshots: no sixel was sent" >&2; exit 1; }
convert "sixel:$work/sent.six" "$work/sent.png"
size=$(identify -format '%wx%h' "$work/sent.png")
convert "$out/frequency-response-sixel.png" -crop "$size+0+0" +repage "$work/shown.png"
differing=$(compare -metric AE "$work/sent.png" "$work/shown.png" null: 2>&1 || true)
echo "sixel image $size: $differing differing pixels"
[ "$differing" = 0 ] || { echo "graph-screenshots: the screenshot does not show the sixel image" >&2; exit 1; }

# Check 2: the character rendering wrote the titles, the labels and braille dots.
chars=$work/frequency-response-characters.raw
for text in 'FREQUENCY RESPONSE' 'Gain in dB' ' Hz' '10000000' '100000'; do
  grep -q -- "$text" "$chars" || { echo "graph-screenshots: \"$text\" missing" >&2; exit 1; }
done
grep -q "$(printf '\342\240')" "$chars" || { echo "graph-screenshots: no braille" >&2; exit 1; }
# ... and the screenshot shows them: light text and dots on black, neither a blank
# screen nor a light one.
light=$(convert "$out/frequency-response-characters.png" -colorspace Gray -threshold 50% \
          -format '%[fx:round(mean*w*h)]' info:)
echo "character rendering: $light light pixels"
[ "$light" -gt 2000 ] && [ "$light" -lt 80000 ] ||
  { echo "graph-screenshots: the character screenshot shows no graph" >&2; exit 1; }

echo "screenshots in $out"
