#!/usr/bin/env bash
# The panel's menu on the real program under a virtual X server, with the real library and two
# registers (ecrsim on pseudo-terminals): the journal, held by another program, makes the panel
# say so in words, which go when it is let go; Shift+F10 opens the menu, whose Register port...
# opens the port chooser while the first register runs; the second register, chosen, gets the
# keys typed next from the same running program; Quit ends it. Screenshots of the words, the menu
# and the chooser are kept in the artefact folder.
#
#   xvfb_panel_menu_test.sh <tillview program> <ecrsim program> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert python3; do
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
second_pid=
locker_pid=
finish() {
  exec 8>&- 9>&- 2>/dev/null || true
  for pid in "$second_pid" "$locker_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  cleanup
}
trap finish EXIT
log=$artifacts/tillview-panel-menu-xvfb.log
tillview_log=$log

# The first register, on $work/register; the second, on a pseudo-terminal of its own that the
# port chooser finds under a by-id style name.
start_ecrsim
first_log=$ecrsim_log
mkfifo "$work/second-commands"
"$ecrsim" --pty <"$work/second-commands" >"$work/second.log" 2>&1 &
second_pid=$!
exec 8>"$work/second-commands"
second_named() { grep -q '^ecrsim: register on ' "$work/second.log"; }
wait_until "the second ecrsim makes its pseudo-terminal" second_named
mkdir -p "$work/by-id" "$work/config"
ln -s "$(sed -n 's/^ecrsim: register on //p' "$work/second.log")" \
  "$work/by-id/usb-Tillview_Second_Register-if00-port0"

mkdir "$work/shop"
cp -r "$shop"/. "$work/shop"/
rm -f "$work/shop"/journal*.sqlite*
(cd "$work/shop" && exec env XDG_CONFIG_HOME="$work/config" TILLVIEW_SERIAL_BY_ID="$work/by-id" \
  REGILINK_COM2="$work/register" "$program") >"$log" 2>&1 &
tillview_pid=$!
wait_for_panel

xdotool key 7 F1
first_got() { [ "$(keys_received)" = "7P" ]; }
wait_until "7 and F1 reach the first register" first_got

# The journal's trouble in words: another program holds the journal with a write lock; the keys
# typed meanwhile cannot be written, and the top of the receipt window says why and what to do.
mkfifo "$work/locker-commands"
lock_until_told='
import sqlite3, sys
journal = sqlite3.connect(sys.argv[1], isolation_level=None)
journal.execute("BEGIN EXCLUSIVE")
print("locked", flush=True)
sys.stdin.read()
journal.execute("ROLLBACK")
'
python3 -c "$lock_until_told" "$work/shop/journal.sqlite" <"$work/locker-commands" \
  >"$work/locker.log" 2>&1 &
locker_pid=$!
exec 9>"$work/locker-commands"
locked() { grep -q '^locked' "$work/locker.log"; }
wait_until "another program locks the journal" locked
# The notice's pale amber over the top of the receipt window.
notice_pixels() {
  convert "$work/now.png" -crop "220x110+$((window_x + 4))+$((window_y + 17))" +repage \
    -fuzz 3% -fill black -opaque "rgb(255,236,179)" -fill white +opaque black \
    -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
said_on_the_panel() {
  xdotool key 5
  screenshot && [ "$(notice_pixels)" -gt 8000 ]
}
wait_until "the panel says in words that the journal cannot be written" said_on_the_panel
save_panel "$artifacts/panel-journal-trouble-xvfb.png"
grep -q "tillview: journal: The journal is locked by another program" "$log" ||
  fail "the journal's trouble is not told: $(cat "$log")"
exec 9>&-
wait "$locker_pid"
locker_pid=
words_gone() { screenshot && [ "$(notice_pixels)" -lt 100 ]; }
wait_until "the words go once the journal writes again" words_gone

# The menu from the keyboard, then Register port... by its letter.
menu_windows() { xdotool search --onlyvisible --pid "$tillview_pid" 2>/dev/null | wc -l; }
alone=$(menu_windows)
menu_open() {
  xdotool windowfocus "$window" key shift+F10 2>/dev/null
  sleep 0.3
  [ "$(menu_windows)" -gt "$alone" ]
}
wait_until "Shift+F10 opens the panel's menu" menu_open
wait_until "the menu is drawn" settled screen_picture "$artifacts/panel-menu-xvfb.png"
chooser_open() {
  xdotool key p
  sleep 0.3
  xdotool search --onlyvisible --name "the Register's Port" >/dev/null 2>&1
}
wait_until "Register port... opens the port chooser" chooser_open
chooser=$(xdotool search --onlyvisible --name "the Register's Port" | head -n 1)
keep_drawn "$chooser" "$artifacts/port-chooser-from-menu-xvfb.png"

# The second register is free, so it is the port chosen for the user: Return takes it.
written() {
  grep -qx "COM2=$work/by-id/usb-Tillview_Second_Register-if00-port0" \
    "$work/config/regilink/ports" 2>/dev/null
}
take_it() {
  if xdotool search --onlyvisible --name "the Register's Port" >/dev/null 2>&1; then
    xdotool windowfocus "$chooser" key Return 2>/dev/null
  fi
  sleep 0.3
  written
}
wait_until "the choice is written to the settings file" take_it
opening() { grep -q "COM2 is set; opening the register on it" "$log"; }
wait_until "the same program opens the register on the chosen port" opening

second_got() { sed -n 's/^PC -> register: //p' "$work/second.log" | tr -d '\n' | grep -q "8Q"; }
type_on_the_second() {
  kill -0 "$tillview_pid" || fail "the program ended instead of opening the chosen port"
  xdotool windowfocus "$window" key 8 F2 2>/dev/null
  sleep 0.5
  second_got
}
wait_until "keys typed next reach the second register" type_on_the_second
[[ "$(keys_received)" != *8Q* ]] || fail "the first register got keys after the choice"

# Quit, by its letter, ends the program as closing the panel does.
quit() {
  xdotool windowfocus "$window" key shift+F10 2>/dev/null
  sleep 0.3
  xdotool key q
  sleep 0.3
  ! kill -0 "$tillview_pid" 2>/dev/null
}
wait_until "Quit ends the program" quit
status=0
wait "$tillview_pid" || status=$?
tillview_pid=
[ "$status" -eq 0 ] || fail "Quit ended the program with $status"
echo "PASS: the journal's trouble in words, the menu, the port chosen from it, and Quit"
