#!/bin/sh
# Screenshots of the frequency-response graph as the program shows it in real
# terminals under a virtual X server, each at two window sizes: one where the
# graph goes out at its own size (1x) and one with room for twice its size (2x).
#
#   xterm -ti vt340 (sixel), its graphics limit raised to 2000 x 2000 and window
#                   operations allowed; and once with its defaults in the large
#                   window, where its limit of 1000 x 1000 keeps the graph at 1x
#   mlterm          (sixel)
#   kitty           (kitty graphics protocol, software OpenGL)
#   xterm -ti vt420 (no images: the character rendering)
#
# Each image screenshot is checked: the picture the program sent, decoded from its
# own bytes, must stand in the screenshot pixel for pixel at the place where it
# was drawn, at the zoom the window gives. A terminal that cannot start here is
# reported and the others go on.
#
#   scripts/graph-screenshots.sh [OUTPUT_DIR]     (default: build/screenshots)
#
# Needs: xvfb, xterm, mlterm, kitty, imagemagick, fonts-dejavu-core, perl; builds
# the program first. Prints one line per screenshot; exits 1 when a screenshot
# that was taken does not show the graph as sent.
set -euf

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build/screenshots"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in Xvfb xterm import compare convert identify perl base64 c++; do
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

# A virtual X server on the first free display number, with a black root window:
# the graph's black shows the same inside and outside the terminal's window.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2048x1536x24 -br -nolisten tcp >/dev/null 2>&1 &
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
RESIZE
pause 1500
shot NAME
send \r
wait [P]hase response graph?
send q
wait Your Choice?
send \e
wait ARE YOU SURE?
send y
SESSION

# The window sizes, in cells of a 12-point DejaVu Sans Mono (10 x 19 or 10 x 20
# pixels): 80 x 27 leaves at least 800 x 494 pixels above the last row, room for
# 640 x 480 once; 130 x 52 leaves 1300 x 969, room for it twice.
small=80x27
large=130x52

# xterm GEOMETRY [OPTIONS...] -- the session driver and the program
xterm_run() {
  geometry=$1
  shift
  xterm -geometry "$geometry+0+0" -bw 0 -b 0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg white "$@"
}
mlterm_run() {
  geometry=$1
  shift
  mlterm -g "$geometry+0+0" --sbmod=none --deffont 'DejaVu Sans Mono' -w 16 -b black -f white -e "$@"
}
kitty_run() {
  geometry=$1
  shift
  columns=${geometry%x*}
  rows=${geometry#*x}
  LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_family='DejaVu Sans Mono' -o font_size=12 \
    -o remember_window_size=no -o initial_window_width="${columns}c" -o initial_window_height="${rows}c" \
    -o window_padding_width=0 -o placement_strategy=top-left -o background=black -o foreground=white \
    -o cursor_blink_interval=0 "$@"
}

# shoot NAME MARKER TERMINAL GEOMETRY [TERMINAL-OPTIONS...]: runs the session in the
# terminal, takes the screenshot when the graph is complete. False, with the
# reason, when the terminal did not start or showed no graph. With RESIZE_TO set
# (ROWSxCOLUMNS) the window is made that size while the graph is shown, and the
# screenshot waits for the graph drawn again.
shoot() {
  name=$1 marker=$2 terminal=$3 geometry=$4
  shift 4
  rm -f "$work/$name.ready" "$work/$name.done" "$work/output.raw"
  resize=
  [ -n "${RESIZE_TO:-}" ] && resize="resize ${RESIZE_TO%x*} ${RESIZE_TO#*x}\\nwaitraw $marker"
  sed -e "s/^RESIZE\$/$resize/" -e "s/MARKER/$marker/" -e "s/NAME/$name/" "$work/session" |
    sed -e '/^$/d' >"$work/$name.session"
  case $terminal in
    xterm) set -- "$@" -e ;;
    *) ;;
  esac
  SHOT_DIR=$work LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "${terminal}_run" "$geometry" "$@" "$work/session_driver" "$work/$name.session" "$root/build/zorvane" \
    >"$work/$name.log" 2>&1 &
  terminal_pid=$!
  for _ in $(seq 600); do
    [ -e "$work/$name.ready" ] && break
    kill -0 "$terminal_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -e "$work/$name.ready" ]; then
    kill "$terminal_pid" 2>/dev/null || true
    wait "$terminal_pid" 2>/dev/null || true
    echo "$name: $terminal did not start or showed no graph here ($(tail -n 1 "$work/$name.log" 2>/dev/null)); going on"
    return 1
  fi
  import -window root "$out/$name.png"
  touch "$work/$name.done"
  for _ in $(seq 200); do kill -0 "$terminal_pid" 2>/dev/null || break; sleep 0.05; done
  kill "$terminal_pid" 2>/dev/null || true
  wait "$terminal_pid" 2>/dev/null || true
  cp "$work/output.raw" "$work/$name.raw"
}

# The picture the program sent last, decoded from its own bytes into PNG.
sent_sixel() {
  perl -0777 -ne 'if (/.*(\eP0;1;0q.*?\e\\)/s) { print $1 }' "$1" >"$2.six"
  [ -s "$2.six" ] && convert "sixel:$2.six" "$2"
}
sent_kitty() {
  # The chunks of the last image: from its first chunk (the one with the keys) to
  # the one that says no more follows, their base64 put together.
  perl -0777 -ne 'if (/.*(\e_Ga=T.*?m=0;[^\e]*\e\\)/s) {
      my $image = $1; my $data = "";
      while ($image =~ /\e_G[^;]*;([^\e]*)\e\\/g) { $data .= $1 }
      print $data }' "$1" | base64 -d >"$2" 2>/dev/null
  [ -s "$2" ]
}

failures=0
# check NAME KIND ZOOM ORIGIN: the screenshot NAME shows the picture it was sent, at
# ZOOM, with its top-left corner at ORIGIN (+x+y), where the terminal's first cell is.
check() {
  name=$1 kind=$2 zoom=$3 origin=$4
  sent=$work/$name.sent.png
  if ! "sent_$kind" "$work/$name.raw" "$sent"; then
    echo "$name: FAILED, no $kind image was sent"
    failures=$((failures + 1))
    return
  fi
  size=$(identify -format '%wx%h' "$sent")
  expected="$((640 * zoom))x$((480 * zoom))"
  # Where the picture stands: the box around what is not black, in the picture and
  # in the screenshot, is the same box moved to the place where it was drawn.
  box_sent=$(convert "$sent" -format '%@' info:)
  box_shot=$(convert "$out/$name.png" -format '%@' info:)
  bx=$(echo "$box_sent" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
  by=$(echo "$box_sent" | sed 's/.*+\([0-9]*\)$/\1/')
  sx=$(echo "$box_shot" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
  sy=$(echo "$box_shot" | sed 's/.*+\([0-9]*\)$/\1/')
  x=$((sx - bx))
  y=$((sy - by))
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ]; then x=0 y=0; fi
  convert "$out/$name.png" -crop "$size+$x+$y" +repage "$work/$name.shown.png"
  differing=$(compare -metric AE "$sent" "$work/$name.shown.png" null: 2>&1 || true)
  pixels=$(( ${size%x*} * ${size#*x} ))
  verdict=ok
  [ "$differing" = 0 ] || verdict=FAILED
  [ "$size" = "$expected" ] || verdict="FAILED (expected $expected)"
  [ "+$x+$y" = "$origin" ] || verdict="FAILED (expected at $origin)"
  echo "$name: $verdict, picture $size (zoom $(( ${size%x*} / 640 ))) at +$x+$y, $differing of $pixels pixels differ; $out/$name.png"
  [ "$verdict" = ok ] || failures=$((failures + 1))
}

# shoot_and_check NAME KIND ZOOM MARKER TERMINAL GEOMETRY [OPTIONS...]
shoot_and_check() {
  name=$1 kind=$2 zoom=$3 terminal=$5
  shift 3
  # The first cell: xterm without border and kitty without padding start at the
  # window's corner; mlterm keeps a margin of 2 pixels.
  origin=+0+0
  [ "$terminal" = mlterm ] && origin=+2+2
  if shoot "$name" "$@"; then check "$name" "$kind" "$zoom" "$origin"; fi
}

sixel='\\eP0;1;0q'
kitty='m=0;'
raised="-ti vt340 -xrm XTerm*maxGraphicSize:2000x2000 -xrm XTerm*allowWindowOps:true"
# shellcheck disable=SC2086
shoot_and_check xterm-sixel-1x sixel 1 "$sixel" xterm "$small" $raised
# shellcheck disable=SC2086
shoot_and_check xterm-sixel-2x sixel 2 "$sixel" xterm "$large" $raised
shoot_and_check xterm-sixel-defaults-large-window sixel 1 "$sixel" xterm "$large" -ti vt340
# The window made larger while the graph is shown: asked again, drawn at 2x.
RESIZE_TO=52x130
# shellcheck disable=SC2086
shoot_and_check xterm-sixel-resized-to-2x sixel 2 "$sixel" xterm "$small" $raised
RESIZE_TO=
if command -v mlterm >/dev/null; then
  shoot_and_check mlterm-sixel-1x sixel 1 "$sixel" mlterm "$small"
  shoot_and_check mlterm-sixel-2x sixel 2 "$sixel" mlterm "$large"
else
  echo "mlterm: not installed; going on"
fi
if command -v kitty >/dev/null; then
  shoot_and_check kitty-1x kitty 1 "$kitty" kitty "$small"
  shoot_and_check kitty-2x kitty 2 "$kitty" kitty "$large"
else
  echo "kitty: not installed; going on"
fi

# The character rendering: the titles, the labels and braille dots were written,
# and the screenshot shows them: light text and dots on black, neither a blank
# screen nor a light one.
if shoot frequency-response-characters 'FREQUENCY RESPONSE' xterm 80x25 -ti vt420; then
  chars=$work/frequency-response-characters.raw
  missing=
  for text in 'FREQUENCY RESPONSE' 'Gain in dB' ' Hz' '10000000' '100000'; do
    grep -q -- "$text" "$chars" || missing="$missing \"$text\""
  done
  grep -q "$(printf '\342\240')" "$chars" || missing="$missing braille"
  light=$(convert "$out/frequency-response-characters.png" -crop 800x500+0+0 -colorspace Gray \
            -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
  if [ -z "$missing" ] && [ "$light" -gt 2000 ] && [ "$light" -lt 80000 ]; then
    echo "frequency-response-characters: ok, $light light pixels; $out/frequency-response-characters.png"
  else
    echo "frequency-response-characters: FAILED, missing:${missing:- nothing}, $light light pixels"
    failures=$((failures + 1))
  fi
fi

echo "screenshots in $out"
[ "$failures" = 0 ]
