#!/bin/sh
# Checks one screenshot of a graph against what the program sent to the terminal.
#
#   check_screenshot.sh image NAME SHOT RAW KIND ZOOM ORIGIN
#     The picture the program sent last (KIND sixel or kitty), decoded from its own
#     bytes in RAW, must stand in the screenshot SHOT pixel for pixel, ZOOM times
#     640 x 480, with its top-left corner at ORIGIN (+x+y, where the terminal's
#     first cell is).
#   check_screenshot.sh characters NAME SHOT RAW
#     The character rendering: the titles, the labels and braille dots were
#     written, and the screenshot shows light text and dots on black, neither a
#     blank screen nor a light one.
#
# Prints one line, "NAME: ok, ..." or "NAME: FAILED ..."; exits 1 when the
# screenshot does not show the graph as it was sent. Needs imagemagick and perl.
set -euf

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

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

check_image() {
  name=$1 shot=$2 raw=$3 kind=$4 zoom=$5 origin=$6
  sent=$work/sent.png
  if ! "sent_$kind" "$raw" "$sent"; then
    echo "$name: FAILED, no $kind image was sent"
    return 1
  fi
  size=$(identify -format '%wx%h' "$sent")
  expected="$((640 * zoom))x$((480 * zoom))"
  # Where the picture stands: the box around what is not black, in the picture and
  # in the screenshot, is the same box moved to the place where it was drawn.
  box_sent=$(convert "$sent" -format '%@' info:)
  box_shot=$(convert "$shot" -format '%@' info:)
  bx=$(echo "$box_sent" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
  by=$(echo "$box_sent" | sed 's/.*+\([0-9]*\)$/\1/')
  sx=$(echo "$box_shot" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
  sy=$(echo "$box_shot" | sed 's/.*+\([0-9]*\)$/\1/')
  x=$((sx - bx))
  y=$((sy - by))
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ]; then x=0 y=0; fi
  convert "$shot" -crop "$size+$x+$y" +repage "$work/shown.png"
  differing=$(compare -metric AE "$sent" "$work/shown.png" null: 2>&1 || true)
  pixels=$(( ${size%x*} * ${size#*x} ))
  verdict=ok
  [ "$differing" = 0 ] || verdict=FAILED
  [ "$size" = "$expected" ] || verdict="FAILED (expected $expected)"
  [ "+$x+$y" = "$origin" ] || verdict="FAILED (expected at $origin)"
  echo "$name: $verdict, picture $size (zoom $(( ${size%x*} / 640 ))) at +$x+$y, $differing of $pixels pixels differ; $shot"
  [ "$verdict" = ok ]
}

check_characters() {
  name=$1 shot=$2 raw=$3
  missing=
  for text in 'FREQUENCY RESPONSE' 'Gain in dB' ' Hz' '10000000' '100000'; do
    grep -q -- "$text" "$raw" || missing="$missing \"$text\""
  done
  grep -q "$(printf '\342\240')" "$raw" || missing="$missing braille"
  light=$(convert "$shot" -crop 800x500+0+0 -colorspace Gray \
            -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
  if [ -z "$missing" ] && [ "$light" -gt 2000 ] && [ "$light" -lt 80000 ]; then
    echo "$name: ok, $light light pixels; $shot"
  else
    echo "$name: FAILED, missing:${missing:- nothing}, $light light pixels"
    return 1
  fi
}

case ${1:-} in
  image) shift; [ $# = 6 ] || { echo "usage: check_screenshot.sh image NAME SHOT RAW KIND ZOOM ORIGIN" >&2; exit 2; }
         check_image "$@" ;;
  characters) shift; [ $# = 3 ] || { echo "usage: check_screenshot.sh characters NAME SHOT RAW" >&2; exit 2; }
              check_characters "$@" ;;
  *) echo "usage: check_screenshot.sh image|characters ..." >&2; exit 2 ;;
esac
