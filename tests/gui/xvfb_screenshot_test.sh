#!/usr/bin/env bash
# The real program on the simulated register under a virtual X server: clicks on the panel reach
# the register, the display shows the digits typed, the finger points at each key used and hides
# after a long wait; Ctrl+plus enlarges the panel to 200 %, which is kept in the user's settings.
# The screenshots of the panel are kept as panel-xvfb.png and panel-xvfb-200.png.
#
#   xvfb_screenshot_test.sh <tillview program> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  program=$(realpath "$1")
  shop=$(realpath "$2")
  mkdir -p "$3"
  artifacts=$(realpath "$3")
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$0" --inside "$program" "$shop" "$artifacts"
fi
program=$2
shop=$3
artifacts=$4

work=$(mktemp -d)
# shellcheck source=tests/gui/xvfb_helpers.sh
source "$(dirname "$0")/xvfb_helpers.sh"
trap cleanup EXIT

# The display's last two digit cells (the display font's digits are 26 pixels wide).
last_digit() { dark_pixels 550 106 27 37; }
second_digit() { dark_pixels 524 106 26 37; }

cp -r "$shop"/. "$work"/
# The user's settings, the view size among them, in a folder of the test's own.
export XDG_CONFIG_HOME="$work/config"
tillview_log=$artifacts/tillview-xvfb.log
(cd "$work" && REGILINK_COM2=sim exec "$program") >"$tillview_log" 2>&1 &
tillview_pid=$!

wait_for_panel
zero=$(last_digit)
[ "$zero" -gt 50 ] || fail "the display shows no 0 after the start-up ($zero dark pixels)"
[ "$(second_digit)" -eq 0 ] || fail "the display shows more than one digit after the start-up"

# The finger whose top left lies at (x, y): its raised index finger, skin-coloured, at
# (x + 11, y + 10).
finger_at() {
  local red green blue
  read -r red green blue <<<"$(pixel $(($1 + 11)) $(($2 + 10)))"
  [ "$red" -gt 230 ] && [ "$green" -gt 190 ] && [ "$blue" -gt 140 ] && [ "$blue" -lt 200 ]
}

# Key 7 lies at (304, 256); the finger goes to its left edge and middle line, (304, 269).
click 324 268
seven_shown() {
  screenshot && seven=$(last_digit) && [ "$seven" -gt 20 ] && [ "$seven" -lt $((zero * 3 / 4)) ] &&
    finger_at 304 269
}
wait_until "a click on 7 shows 7 on the display and the finger on the key" seven_shown

click 324 268
sevens_shown() { screenshot && [ "$(second_digit)" -gt 20 ] && [ "$(last_digit)" -lt $((zero * 3 / 4)) ]; }
wait_until "a second click on 7 shows 77" sevens_shown

# DEP1 at (472, 424): the register rings up 77 and prints the receipt, which scrolls into the
# receipt window: the click reached the register and its answer came back.
click 492 436
printed() { screenshot && [ "$(dark_pixels 6 120 216 100)" -gt 100 ] && finger_at 472 437; }
wait_until "the register's print lines reach the receipt window after DEP1" printed
save_panel "$artifacts/panel-xvfb.png"

finger_gone() { screenshot && ! finger_at 472 437; }
wait_until "the finger hides after a long wait" finger_gone

# Three steps of Ctrl+plus: 125, 150, then 200 %. Key 7's top and the display, drawn at twice
# their places, lie where the panel at 100 % has no pixel.
xdotool key --window "$window" ctrl+plus ctrl+plus ctrl+plus
at_200() {
  eval "$(xdotool getwindowgeometry --shell "$window")" && [ "$WIDTH" -eq 1280 ] &&
    [ "$HEIGHT" -eq 944 ] && screenshot && [ "$(pixel 614 518)" = "192 192 192" ] &&
    [ "$(pixel 600 220)" = "192 192 192" ]
}
wait_until "Ctrl+plus three times shows the panel at 200 %" at_200
convert "$work/now.png" -crop "1280x944+$window_x+$window_y" +repage "$artifacts/panel-xvfb-200.png"
grep -qx "viewSize=200" "$XDG_CONFIG_HOME/Tillview/Tillview.conf" ||
  fail "the view size is not kept in the user's settings"

kill -0 "$tillview_pid" || fail "the program ended by itself"
echo "PASS: clicks reached the register, Ctrl+plus enlarged the panel; screenshots in $artifacts"
