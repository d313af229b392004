#!/usr/bin/env bash
# The real program, the real register-interface library and ecrsim on a pseudo-terminal, under a
# virtual X server: keys typed on the PC keyboard reach the register; Tab and the arrow keys move
# a focus frame over the keys; the link lamp turns red when the register's pseudo-terminal goes
# away, refuses keys meanwhile, and turns green again when it is back. Screenshots of the focus
# frame and of the red lamp are kept in the artefact folder.
#
#   xvfb_keyboard_test.sh <tillview program> <ecrsim program> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  mkdir -p "$4"
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --inside "$(realpath "$1")" \
    "$(realpath "$2")" "$(realpath "$3")" "$(realpath "$4")"
fi
program=$2
ecrsim=$3
shop=$4
artifacts=$5

work=$(mktemp -d)
# shellcheck source=tests/gui/xvfb_helpers.sh
source "$(dirname "$0")/xvfb_helpers.sh"
trap cleanup EXIT

start_ecrsim
cp -r "$shop"/. "$work"/
tillview_log=$artifacts/tillview-keyboard.log
(cd "$work" && REGILINK_COM2="$work/register" exec "$program") >"$tillview_log" 2>&1 &
tillview_pid=$!
wait_for_panel

# The lamp's glass at the centre of the lamp, (198, 260).
lamp_is() {
  local red green blue
  read -r red green blue <<<"$(pixel 198 260)"
  case $1 in
    green) [ "$green" -gt 150 ] && [ "$red" -lt 120 ] && [ "$blue" -lt 140 ] ;;
    red) [ "$red" -gt 180 ] && [ "$green" -lt 120 ] && [ "$blue" -lt 120 ] ;;
    dark) [ "$red" -lt 120 ] && [ "$green" -lt 100 ] ;;
  esac
}
lamp_shows() { screenshot && lamp_is "$1"; }
wait_until "the lamp is green once the link is open" lamp_shows green

# Typed faster than anybody types, as a scanner types (no pause at all): all reach the register,
# in order, the two zeros too, though the toolkit guesses a key pressed again in the very
# millisecond it was released to be a held key repeating.
xdotool type --delay 0 1500
xdotool key F2 Return
sale_received() { [ "$(keys_received)" = "1500QX" ]; }
wait_until "typed 1500, F2 and Enter reach the register as 1500QX" \
  sale_received
printed() { screenshot && [ "$(dark_pixels 6 120 216 100)" -gt 100 ]; }
wait_until "the register's receipt reaches the receipt window" printed

# The focus frame: deep blue just inside the key's edge. Tab moves onto the first key, ".", at
# (304, 200); Down then Right onto 8 at (360, 256).
frame_on() { [ "$(pixel $(($1 + 1)) $(($2 + 12)))" = "0 70 210" ]; }
xdotool key Tab
frame_on_point() { screenshot && frame_on 304 200; }
wait_until "Tab puts the focus frame on the point key" frame_on_point
xdotool key Down Right
frame_on_eight() { screenshot && frame_on 360 256 && ! frame_on 304 200; }
wait_until "the arrow keys move the focus frame onto 8" frame_on_eight
save_panel "$artifacts/panel-focus-xvfb.png"
xdotool key space
eight_received() { [ "$(keys_received)" = "1500QX8" ]; }
wait_until "Space strikes the focused key 8" eight_received
xdotool key Escape

# The register's pseudo-terminal goes away: the lamp turns red, and a key typed meanwhile is
# refused, with a blink, instead of showing on the display as if the register had it.
stop_ecrsim
wait_until "the lamp turns red when the register goes away" lamp_shows red
display_before=$(dark_pixels 288 104 289 41)
# A blink lasts a little over a second: a key is typed again, and refused again, until a
# screenshot catches one of its dark phases (a slow screenshot may miss them).
blinked() { screenshot && lamp_is dark; }
refused_with_a_blink() {
  xdotool key 5
  local look_until=$((SECONDS + 2))
  while [ "$SECONDS" -lt "$look_until" ]; do
    blinked && return 0
  done
  return 1
}
wait_until "a key typed while the register is away makes the lamp blink" refused_with_a_blink
# The blink's own length, which the program's timer keeps: a lamp caught in a red phase of a
# longer one below changes nothing that is checked.
sleep 1.5
wait_until "the lamp is red again after the blink" lamp_shows red
[ "$(dark_pixels 288 104 289 41)" = "$display_before" ] ||
  fail "a key typed while the register is away changed the display"

# The lamp's tooltip says why, over the panel in the screenshot kept: pale yellow below the
# pointer.
xdotool mousemove --window "$window" 197 259 sleep 0.3 mousemove --window "$window" 198 260
tooltip_pixels() {
  convert "$work/now.png" -crop "240x50+$((window_x + 200))+$((window_y + 280))" +repage \
    -fuzz 2% -fill white -opaque "rgb(255,255,220)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
tooltip_shown() { screenshot && [ "$(tooltip_pixels)" -gt 2000 ]; }
wait_until "the lamp's tooltip appears" tooltip_shown
save_panel "$artifacts/panel-lamp-red.png"
xdotool mousemove --window "$window" 600 20

start_ecrsim
wait_until "the lamp turns green when the register is back" lamp_shows green
xdotool key 2 F1
back_received() { [ "$(keys_received)" = "2P" ]; }
wait_until "keys typed after the return reach the register as 2P" \
  back_received

kill -0 "$tillview_pid" || fail "the program ended by itself"
echo "PASS: typed keys reached the register; the lamp followed the link"
