#!/usr/bin/env bash
# The real program under a virtual X server, on a day of sales that journal_day_maker rang up in a
# copy of the demo shop: F12 on the panel opens the journal window, whose day summary shows the
# day's sales by department and by hour as bar charts. The screenshot is kept as journal-xvfb.png
# (docs/journal.png is a copy of it).
#
#   journal_xvfb_test.sh <tillview program> <journal_day_maker> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  program=$(realpath "$1")
  maker=$(realpath "$2")
  shop=$(realpath "$3")
  mkdir -p "$4"
  artifacts=$(realpath "$4")
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" --inside "$program" "$maker" "$shop" "$artifacts"
fi
program=$2
maker=$3
shop=$4
artifacts=$5

work=$(mktemp -d)
# shellcheck source=tests/gui/xvfb_helpers.sh
source "$(dirname "$0")/xvfb_helpers.sh"
trap cleanup EXIT

cp -r "$shop"/. "$work"/
rm -f "$work"/journal*.sqlite*
"$maker" "$work" >/dev/null
tillview_log=$artifacts/tillview-journal-xvfb.log
(cd "$work" && REGILINK_COM2=sim exec "$program") >"$tillview_log" 2>&1 &
tillview_pid=$!
wait_for_panel

find_journal() { journal=$(xdotool search --onlyvisible --name "Tillview journal" 2>/dev/null | head -n 1) && [ -n "$journal" ]; }
press_f12() {
  xdotool windowfocus "$window" key F12
  sleep 0.3
  find_journal
}
wait_until "F12 on the panel opens the journal window" press_f12
xdotool windowmove "$journal" 0 0
xdotool windowfocus "$journal"

# The tab "Day summary", second of the tabs below the day bar: clicked again until its charts
# show, as a window just shown may not take the first click.
blue_pixels() {
  screenshot
  eval "$(xdotool getwindowgeometry --shell "$journal")"
  convert "$work/now.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/journal.png"
  # The bars are drawn in the charts' first colour, a light blue.
  convert "$work/journal.png" -fuzz 12% -fill black -opaque "rgb(32,159,223)" -fill white \
    +opaque black -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
charted() {
  xdotool mousemove --window "$journal" 140 52 click 1
  [ "$(blue_pixels)" -gt 2000 ]
}
wait_until "the day summary shows its bar charts" charted
cp "$work/journal.png" "$artifacts/journal-xvfb.png"

kill -0 "$tillview_pid" || fail "the program ended by itself"
echo "PASS: F12 opened the journal; screenshot in $artifacts/journal-xvfb.png"
