#!/usr/bin/env bash
# The real program on a real Wayland compositor: sway, headless, with its pixman renderer. The
# panel is put on a workspace that has not the focus, and the register (ecrsim on a
# pseudo-terminal) is opened all the same; the ARCO logo, reached with Tab and struck with Space
# from wtype's virtual keyboard, starts the demonstration once its question is answered, whose
# banner shows in the panel's window; keys typed while the banner is up reach the register. Then a
# first start in Italian (LANG and LANGUAGE), the user's settings asking for 200 %: the window is
# twice the size sway gave it at 100 %, and the logo's question has its Italian title. grim's
# screenshots (panel-wayland.png, panel-wayland-200.png) are kept in the artefact folder. Run as
# root, the compositor and the program run as the user "nobody", as sway will not run as root.
#
#   wayland_sway_test.sh <tillview program> <ecrsim program> <shop folder> <artefact folder>
set -euo pipefail

skip() {
  echo "SKIP: $*"
  exit 77
}

if [ "${1:-}" != "--inside" ]; then
  for tool in sway swaymsg wtype grim fuser; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup)"; exit 1; }
  done
  mkdir -p "$4"
  inside=("$(realpath "$0")" --inside "$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")"
    "$(realpath "$4")")
  if [ "$(id -u)" -ne 0 ]; then
    exec "${inside[@]}"
  fi
  # The artefacts are handed over through a folder of nobody's, then copied in as root.
  handover=$(mktemp -d)
  chown nobody "$handover"
  inside[5]=$handover
  status=0
  runuser -u nobody -- "${inside[@]}" || status=$?
  cp "$handover"/* "$(realpath "$4")"/ 2>/dev/null || true
  rm -rf "$handover"
  exit "$status"
fi
program=$2
ecrsim=$3
shop=$4
artifacts=$5

work=$(mktemp -d)
# shellcheck source=tests/gui/xvfb_helpers.sh
source "$(dirname "$0")/xvfb_helpers.sh"
sway_pid=
end_sway() {
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  cleanup
}
trap end_sway EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work
export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
unset DISPLAY WAYLAND_DISPLAY
# The panel maps on workspace 9 while workspace 1 keeps the focus.
cat >"$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1024
assign [app_id="org.tillview.Tillview"] workspace 9
CONF
sway -c "$work/sway.conf" >"$artifacts/sway.log" 2>&1 &
sway_pid=$!
# Sway is ready once it answers on its socket, with its Wayland socket made; or it has ended, as
# it does where it cannot run headless.
sway_answers() {
  local ipc
  ipc=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1) && [ -n "$ipc" ] &&
    SWAYSOCK=$ipc swaymsg -t get_version >/dev/null 2>&1 &&
    ls "$XDG_RUNTIME_DIR"/wayland-* >/dev/null 2>&1
}
sway_ready_or_ended() { sway_answers || ! kill -0 "$sway_pid" 2>/dev/null; }
wait_until "sway answers on its socket" sway_ready_or_ended
sway_answers || skip "sway cannot run headless here: $(grep -m1 -i 'error' "$artifacts/sway.log" || tail -n1 "$artifacts/sway.log")"
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-* | grep -v lock | head -n 1)")
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
export WAYLAND_DISPLAY SWAYSOCK

start_ecrsim
mkdir "$work/shop"
cp -r "$shop"/. "$work/shop"/
rm -f "$work/shop"/journal.sqlite*
(cd "$work/shop" && QT_QPA_PLATFORM=wayland REGILINK_COM2="$work/register" exec "$program") \
  >"$artifacts/tillview-wayland.log" 2>&1 &
tillview_pid=$!

on_workspace_9() { swaymsg -t get_tree | grep -q '"app_id": "org.tillview.Tillview"'; }
wait_until "the panel maps under sway" on_workspace_9
# The panel's window as sway has it: "x,y widthxheight", grim's way of naming a region.
panel_region() {
  swaymsg -r -t get_tree | python3 -c '
import json, sys
def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)
for window in windows(json.load(sys.stdin)):
    if window.get("pid") == int(sys.argv[1]) and "ARCO" in (window.get("name") or ""):
        outer, inner = window["rect"], window["window_rect"]
        x, y = outer["x"] + inner["x"], outer["y"] + inner["y"]
        print("%d,%d %dx%d" % (x, y, inner["width"], inner["height"]))
        break' "$tillview_pid"
}
size_at_100=$(panel_region | cut -d' ' -f2)
[ -n "$size_at_100" ] || fail "the panel's window is not in sway's tree"
focused_workspace() {
  swaymsg -r -t get_workspaces |
    python3 -c 'import json, sys; print([w["name"] for w in json.load(sys.stdin) if w["focused"]][0])'
}
[ "$(focused_workspace)" != 9 ] || fail "the panel's workspace has the focus: the case is not tested"
register_open() { fuser "$(readlink "$work/register")" 2>/dev/null | grep -qw "$tillview_pid"; }
wait_until "the register opens while the panel's workspace has not the focus" register_open

# The panel's window has the focus, as sway tells: keys typed next go to it.
panel_focused() {
  swaymsg -r -t get_tree | python3 -c '
import json, sys
def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)
sys.exit(0 if any(w.get("focused") and w.get("pid") == int(sys.argv[1])
                  for w in windows(json.load(sys.stdin))) else 1)' "$tillview_pid"
}
swaymsg workspace 9 >/dev/null
swaymsg '[app_id="org.tillview.Tillview"] focus' >/dev/null
wait_until "the panel's window takes the focus" panel_focused
# Tab visits the 34 keys and then the logo; Space strikes it.
tabs=()
for _ in $(seq 35); do tabs+=(-k Tab); done
# The first key of a new virtual keyboard may go before its keymap is taken: a Control key, which
# strikes nothing, goes first.
wtype -k Control_L -s 200 -d 20 "${tabs[@]}" -k space
# ecrsim on a pseudo-terminal is no simulated register inside the program: the demonstration
# asks first, as it strikes real keys, and Alt+S starts it.
asked() { swaymsg -t get_tree | grep -q '"name": "Demonstration on the Register"'; }
wait_until "the demonstration asks before it strikes keys on the register" asked
[ -z "$(keys_received)" ] || fail "the demonstration struck keys before the answer"
wtype -k Control_L -s 200 -M alt -k s -m alt
demo_keys() { [[ "$(keys_received)" == *K* ]]; }
wait_until "the demonstration starts and sends its first key" demo_keys
# Typed while the banner is up: the register gets them.
wtype -k Control_L -s 200 -k 9
typed_received() { [[ "$(keys_received)" == *K*9* ]]; }
wait_until "keys typed while the banner is up reach the register" typed_received
screen_by_grim() { grim "$1"; }
wait_until "the panel is drawn" settled screen_by_grim "$artifacts/panel-wayland.png"
[ "$(swaymsg -t get_tree | grep -c '"pid": '"$tillview_pid")" -eq 1 ] ||
  fail "the banner opened a window of its own"

# A first start in Italian, the user's settings asking for 200 % on a screen where it fits.
kill "$tillview_pid"
wait "$tillview_pid" 2>/dev/null || true
gone() { ! swaymsg -t get_tree | grep -q '"app_id": "org.tillview.Tillview"'; }
wait_until "the panel's window goes with its program" gone
swaymsg output HEADLESS-1 resolution 1920x1200 >/dev/null
rm -rf "$HOME/.config/Tillview"
mkdir -p "$HOME/.config/Tillview"
printf '[panel]\nviewSize=200\n' >"$HOME/.config/Tillview/Tillview.conf"
(cd "$work/shop" && exec env -u LC_ALL -u LC_MESSAGES LANG=it_IT.UTF-8 LANGUAGE=it \
  QT_QPA_PLATFORM=wayland REGILINK_COM2="$work/register" "$program") \
  >"$artifacts/tillview-wayland-it-200.log" 2>&1 &
tillview_pid=$!
wait_until "the Italian panel maps under sway" on_workspace_9
IFS=x read -r width_at_100 height_at_100 <<<"$size_at_100"
size_at_200="$((2 * width_at_100))x$((2 * height_at_100))"
at_200() { [ "$(panel_region | cut -d' ' -f2)" = "$size_at_200" ]; }
wait_until "the panel is drawn at 200 %: $size_at_200, twice $size_at_100" at_200
wait_until "the Italian panel opens the register" register_open
swaymsg '[app_id="org.tillview.Tillview"] focus' >/dev/null
wait_until "the Italian panel's window takes the focus" panel_focused
panel_by_grim() { grim -g "$(panel_region)" "$1"; }
wait_until "the panel at 200 % is drawn" settled panel_by_grim "$artifacts/panel-wayland-200.png"
# The logo at 200 % asks its question in Italian; Escape answers no, and no key is struck.
keys_before=$(keys_received)
wtype -k Control_L -s 200 -d 20 "${tabs[@]}" -k space
asked_in_italian() { swaymsg -t get_tree | grep -q '"name": "Dimostrazione sul registratore"'; }
wait_until "the demonstration asks in Italian" asked_in_italian
wtype -k Control_L -s 200 -k Escape
not_asked() { ! asked_in_italian; }
wait_until "Escape closes the Italian question" not_asked
[ "$(keys_received)" = "$keys_before" ] || fail "the demonstration struck keys after Escape"
echo "PASS: the panel under sway, in English at 100 % and in Italian at 200 %; grim's" \
  "screenshots kept as panel-wayland.png and panel-wayland-200.png"
