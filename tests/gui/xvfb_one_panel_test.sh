#!/usr/bin/env bash
# One panel per shop folder, with the real program on the simulated register under a virtual X
# server: a second start on the same shop brings the running panel forward and ends with 0; a
# start on another shop opens a panel of its own; a panel killed outright leaves its socket
# behind, and the next start takes it over.
#
#   xvfb_one_panel_test.sh <tillview program> <shop folder> <artefact folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  mkdir -p "$3"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$(realpath "$1")" \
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
wait_until 20 "the first shop's panel appears" panels_are 1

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
wait_until 20 "the second shop's panel appears beside the first" panels_are 2
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
wait_until 10 "the second shop's panel closes" panels_are 1

# A panel killed outright cannot answer; its socket stays behind and must not stop the next start.
kill -9 "$tillview_pid"
wait "$tillview_pid" 2>/dev/null || true
tillview_pid=
[ -n "$(ls -A "$work/runtime")" ] || fail "the killed panel left no socket: the case is not tested"
start_on first
tillview_pid=$!
wait_until 20 "a start after a killed panel opens its panel" panels_are 1
echo "PASS: one panel per shop"
