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
# Each screenshot is checked by tests/screenshots/check_screenshot.sh: the picture
# the program sent, decoded from its own bytes, must stand in the screenshot pixel
# for pixel at the place where it was drawn, at the zoom the window gives. The
# session is played by the build's session driver (tests/screenshots), which runs
# the program as the end-to-end tests do. A terminal that cannot start here is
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

for tool in Xvfb xterm import compare convert identify perl base64; do
  command -v "$tool" >/dev/null || { echo "graph-screenshots: $tool is missing" >&2; exit 2; }
done

if [ ! -x "$root/build/zorvane" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
fi
cmake --build "$root/build" --target zorvane session_driver >/dev/null
driver=$root/build/tests/screenshots/session_driver
checker=$root/tests/screenshots/check_screenshot.sh

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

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
    "${terminal}_run" "$geometry" "$@" "$driver" "$work/$name.session" "$root/build/zorvane" \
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

failures=0
# shoot_and_check NAME KIND ZOOM MARKER TERMINAL GEOMETRY [OPTIONS...]
shoot_and_check() {
  name=$1 kind=$2 zoom=$3 terminal=$5
  shift 3
  # The first cell: xterm without border and kitty without padding start at the
  # window's corner; mlterm keeps a margin of 2 pixels.
  origin=+0+0
  [ "$terminal" = mlterm ] && origin=+2+2
  if shoot "$name" "$@"; then
    "$checker" image "$name" "$out/$name.png" "$work/$name.raw" "$kind" "$zoom" "$origin" ||
      failures=$((failures + 1))
  fi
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

# The character rendering.
if shoot frequency-response-characters 'FREQUENCY RESPONSE' xterm 80x25 -ti vt420; then
  "$checker" characters frequency-response-characters "$out/frequency-response-characters.png" \
    "$work/frequency-response-characters.raw" || failures=$((failures + 1))
fi

echo "screenshots in $out"
[ "$failures" = 0 ]
