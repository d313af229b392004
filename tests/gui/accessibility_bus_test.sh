#!/usr/bin/env bash
# The real program on the real accessibility bus (AT-SPI), under a virtual X server with its own
# D-Bus session, the real library and ecrsim on a pseudo-terminal: a screen reader's view lists
# every key by name, presses Seven and Department 1 through the accessibility interface, hears
# the display change, and the keys reach the register; the panel's menu reads entry by entry.
#
#   accessibility_bus_test.sh <tillview program> <ecrsim program> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  mkdir -p "$4"
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" dbus-run-session -- "$0" --inside \
    "$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")" "$(realpath "$4")"
fi
program=$2
ecrsim=$3
shop=$4
artifacts=$5

work=$(mktemp -d)
# shellcheck source=tests/gui/xvfb_helpers.sh
source "$(dirname "$0")/xvfb_helpers.sh"
trap cleanup EXIT

# The accessibility bus of the session, switched on as a screen reader switches it on.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
bus_enabled() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null 2>&1
}
wait_until "the accessibility bus starts" bus_enabled

start_ecrsim
cp -r "$shop"/. "$work"/
tillview_log=$artifacts/tillview-accessibility.log
(cd "$work" && REGILINK_COM2="$work/register" exec "$program") >"$tillview_log" 2>&1 &
tillview_pid=$!
wait_for_panel

# The system's Python, which has the GObject bindings of AT-SPI.
/usr/bin/python3 "$(dirname "$0")/accessibility_bus.py" "Seven" "Department 1" ||
  fail "the panel as the accessibility bus shows it"

keys_arrived() { [ "$(keys_received)" = "7P" ]; }
wait_until "the keys pressed through the accessibility bus reach the register as 7P" keys_arrived

# The panel's menu, opened from the keyboard, reads entry by entry.
windows_shown() { xdotool search --onlyvisible --pid "$tillview_pid" 2>/dev/null | wc -l; }
alone=$(windows_shown)
menu_open() {
  xdotool windowfocus "$window" key shift+F10 2>/dev/null
  sleep 0.3
  [ "$(windows_shown)" -gt "$alone" ]
}
wait_until "Shift+F10 opens the panel's menu" menu_open
/usr/bin/python3 "$(dirname "$0")/accessibility_bus.py" --menu ||
  fail "the panel's menu as the accessibility bus shows it"
xdotool key Escape

kill -0 "$tillview_pid" || fail "the program ended by itself"
echo "PASS: the keys and the menu's entries, by name on the accessibility bus, reached the register"
