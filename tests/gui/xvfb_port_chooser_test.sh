#!/usr/bin/env bash
# The real program under a virtual X server, as a shop meets it the first time: its port does not
# open, the device-error box says why, Choose Port lists the register's adapter (ecrsim on a
# pseudo-terminal, reached by a by-id style name), and the choice is written to the settings file
# and the same running Tillview opens the register on it and reaches it. Screenshots of
# the box and the chooser are kept in the artefact folder.
#
#   xvfb_port_chooser_test.sh <tillview program> <ecrsim program> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  mkdir -p "$3"
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --inside "$(realpath "$1")" \
    "$(realpath "$2")" "$(realpath "$3")"
fi
program=$2
ecrsim=$3
artifacts=$4

work=$(mktemp -d)
tillview_pid=
ecrsim_pid=
cleanup() {
  for pid in $tillview_pid $ecrsim_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$artifacts/port-chooser-failure.png" || true
  cat "$artifacts/port-chooser-xvfb.log" || true
  exit 1
}

# shellcheck source=tests/gui/wait_until.sh
source "$(dirname "$0")/wait_until.sh"

# The register: ecrsim on a pseudo-terminal, and a stable name for it as udev would make one.
mkfifo "$work/ecrsim-in"
"$ecrsim" --pty <"$work/ecrsim-in" >"$work/ecrsim.log" 2>&1 &
ecrsim_pid=$!
exec 3>"$work/ecrsim-in"
has_device() { grep -q "^ecrsim: register on " "$work/ecrsim.log"; }
wait_until "ecrsim names its pseudo-terminal" has_device
device=$(sed -n 's/^ecrsim: register on //p' "$work/ecrsim.log")
mkdir -p "$work/by-id" "$work/shop" "$work/config"
by_id="$work/by-id/usb-Tillview_Test_Register_0001-if00-port0"
ln -s "$device" "$by_id"

window_named() { window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$window" ]; }

# A shop folder that does not exist: said on standard error and in a message box, after which
# Tillview ends with 1, having made nothing.
"$program" --shop "$work/no-shop" >"$work/no-shop.log" 2>&1 &
tillview_pid=$!
wait_until "the message box of a missing shop folder appears" window_named "^Tillview$"
xdotool windowfocus "$window" key Return
status=0
wait "$tillview_pid" || status=$?
tillview_pid=
[ "$status" -eq 1 ] || fail "a missing shop folder ends Tillview with $status"
grep -qx "tillview: the shop folder $work/no-shop does not exist" "$work/no-shop.log" ||
  fail "a missing shop folder is not told: $(cat "$work/no-shop.log")"
[ ! -e "$work/no-shop" ] || fail "the missing shop folder was made"

# A shop on COM7, on a device that does not exist, named both by --port and by REGILINK_COM7:
# neither may stand in the way of the port the user chooses.
echo 7 >"$work/shop/porta"
tillview_log=$artifacts/port-chooser-xvfb.log
(cd "$work/shop" && exec env REGILINK_COM7=/dev/tillview-missing-device-too \
  XDG_CONFIG_HOME="$work/config" TILLVIEW_SERIAL_BY_ID="$work/by-id" \
  "$program" --port /dev/tillview-missing-device) >"$tillview_log" 2>&1 &
tillview_pid=$!

size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }
# The message box has the panel's caption: it is the window of that name that is not the panel.
panel_size=640x472
box_shown() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --name "Registratore di Cassa" 2>/dev/null); do
    if [ "$(size_of "$candidate")" != "$panel_size" ]; then
      window=$candidate
      return 0
    fi
  done
  return 1
}
# The window's own picture, cut from the screen.
# The window's picture, once it has been drawn and holds still.
keep() {
  kept=$window
  wait_until "the window is drawn for $1" settled picture_of_kept "$artifacts/$1"
}
picture_of_kept() {
  eval "$(xdotool getwindowgeometry --shell "$kept")" &&
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$1"
}

panel_window() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --name "Registratore di Cassa" 2>/dev/null); do
    if [ "$(size_of "$candidate")" = "$panel_size" ]; then
      echo "$candidate"
    fi
  done
}

wait_until "the device-error box appears" box_shown
keep device-error-xvfb.png
# On a busy machine a window may not take keys the moment it is shown: each key is struck again
# until what it does is seen.
open_chooser() {
  if box_shown; then xdotool windowfocus "$window" key alt+c 2>/dev/null; fi
  sleep 0.3
  window_named "the Register's Port"
}
wait_until "the port chooser appears" open_chooser
keep port-chooser-xvfb.png

# ecrsim holds the pseudo-terminal's other end, as the register holds its line: that is no holder,
# so the adapter, free, is the port chosen for the user, and Return takes it.
written() { grep -qx "COM7=$by_id" "$work/config/regilink/ports" 2>/dev/null; }
choose_the_first_port() {
  if window_named "the Register's Port"; then
    xdotool windowfocus "$window" key Return 2>/dev/null
  fi
  sleep 0.3
  written
}
wait_until "the choice is written to the settings file" choose_the_first_port

# The same program goes on: its panel, never closed, reaches the register on the chosen port.
opening() { grep -q "COM7 is set; opening the register on it" "$artifacts/port-chooser-xvfb.log"; }
wait_until "Tillview opens the register on the chosen port" opening
panel_shown() { window=$(panel_window) && [ -n "$window" ] && ! box_shown; }
wait_until "the panel is alone again" panel_shown
reached() {
  kill -0 "$tillview_pid" || fail "the program ended instead of opening the chosen port"
  window=$(panel_window)
  xdotool windowfocus "$window" mousemove --window "$window" 324 268 click 1
  sleep 0.5
  grep -q "PC -> register: 7" "$work/ecrsim.log"
}
wait_until "a click on 7 reaches the register on the chosen port" reached

echo "PASS: the box, the chooser, the settings file and the chosen port opened in the same run"
