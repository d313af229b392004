#!/usr/bin/env bash
# One panel per shop folder, with the real program on the simulated register under a virtual X
# server: a second start on the same shop brings the running panel forward and ends with 0; a
# start on another shop opens a panel of its own; a panel killed outright leaves its socket
# behind, and the next start takes it over; a second shop on the first one's port is told
# "Tillview is already open on this port" and brings the first one to the front.
#
#   xvfb_one_panel_test.sh <tillview program> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  mkdir -p "$3"
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" --inside "$(realpath "$1")" \
    "$(realpath "$2")" "$(realpath "$3")"
fi
program=$2
shop=$3
artifacts=$4

work=$(mktemp -d)
# shellcheck source=tests/gui/xvfb_helpers.sh
source "$(dirname "$0")/xvfb_helpers.sh"
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime REGILINK_COM2=sim
for folder in first second; do
  mkdir "$work/$folder"
  cp "$shop"/art "$shop"/subtot "$work/$folder"/
done

panels() { xdotool search --onlyvisible --name "ARCO" 2>/dev/null | wc -l; }
panels_are() { [ "$(panels)" -eq "$1" ]; }
start_on() { "$program" --shop "$work/$1" >>"$artifacts/one-panel-$1.log" 2>&1 & }

start_on first
tillview_pid=$!
wait_until "the first shop's panel appears" panels_are 1

# The same shop again, by another spelling of its path: the running panel answers, the new start
# ends with 0 and says why, and no second panel appears.
status=0
"$program" --shop "$work/second/../first/" >"$work/again.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start on the same shop ended with $status: $(cat "$work/again.log")"
grep -q "already runs on this shop folder" "$work/again.log" ||
  fail "the second start did not say why it ended: $(cat "$work/again.log")"
sleep 1
panels_are 1 || fail "a second panel opened on the same shop"
kill -0 "$tillview_pid" || fail "the running panel ended"

# Another shop is another panel.
start_on second
other_pid=$!
wait_until "the second shop's panel appears beside the first" panels_are 2
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
wait_until "the second shop's panel closes" panels_are 1

# A panel killed outright cannot answer; its socket stays behind and must not stop the next start.
kill -9 "$tillview_pid"
wait "$tillview_pid" 2>/dev/null || true
tillview_pid=
[ -n "$(ls -A "$work/runtime")" ] || fail "the killed panel left no socket: the case is not tested"
start_on first
tillview_pid=$!
wait_until "a start after a killed panel opens its panel" panels_are 1

# Two shops on one port: the second start finds the port held by the first Tillview, says so
# by its process, and brings it to the front instead of naming it as a program to close. The
# test holds the pseudo-terminal's other end, as the register would: no holder to close.
mkfifo "$work/port-commands"
hold_a_port='
import os, sys
master, terminal = os.openpty()
print(os.ttyname(terminal), flush=True)
os.close(terminal)
sys.stdin.read()
'
python3 -c "$hold_a_port" <"$work/port-commands" >"$work/port.log" 2>&1 &
port_pid=$!
exec 9>"$work/port-commands"  # held open, so that the pseudo-terminal lives until the end
port_named() { [ -s "$work/port.log" ]; }
wait_until "a pseudo-terminal stands for the register's port" port_named
port=$(head -n 1 "$work/port.log")
kill "$tillview_pid"
wait "$tillview_pid" 2>/dev/null || true
wait_until "the first shop's panel closes" panels_are 0
(REGILINK_COM2=$port exec "$program" --shop "$work/first" 9>&-) >>"$artifacts/one-panel-first.log" 2>&1 &
tillview_pid=$!
wait_until "the first shop's panel opens on the port" panels_are 1
port_held() { fuser "$port" 2>/dev/null | grep -qw "$tillview_pid"; }
wait_until "the first shop's Tillview opens the port" port_held
(REGILINK_COM2=$port exec "$program" --shop "$work/second" 9>&-) >"$work/second-on-port.log" 2>&1 &
second_pid=$!
box_shown() { window=$(xdotool search --onlyvisible --name "Registratore di Cassa" 2>/dev/null |
  while read -r candidate; do
    [ "$(xdotool getwindowgeometry "$candidate" | sed -n 's/^ *Geometry: //p')" != 640x472 ] &&
      echo "$candidate"
  done | head -n 1) && [ -n "$window" ]; }
wait_until "the second shop's device-error box appears" box_shown
keep_drawn "$window" "$artifacts/device-error-tillview-xvfb.png"
brought() {
  if box_shown; then xdotool windowfocus "$window" key alt+b 2>/dev/null; fi
  sleep 0.3
  grep -q "tillview: the Tillview of process $tillview_pid on $work/first is brought to the front" \
    "$work/second-on-port.log"
}
wait_until "Bring It to the Front raises the first shop's panel" brought
status=0
wait "$second_pid" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status: $(cat "$work/second-on-port.log")"
kill -0 "$tillview_pid" || fail "the first shop's Tillview ended"
kill "$port_pid"
wait "$port_pid" 2>/dev/null || true
echo "PASS: one panel per shop; a port held by another Tillview brings that one to the front"
