# shellcheck shell=bash
# shellcheck disable=SC2154,SC2317 # the caller sets work, artifacts and ecrsim; checks are passed by name
# Helpers for the tests that run the real program under a virtual X server; sourced by them.
# The caller sets `work` (a scratch folder) and `artifacts`, may set `tillview_log` (the program's
# output, shown on failure), and after find_window also has
# `window`, `window_x` and `window_y`. Pixel places are the panel's own, from the window's top left.

# Ends the processes the test started, by their ids, and removes the scratch folder: the trap
# on EXIT of every test that sources this file.
tillview_pid=
ecrsim_pid=
bus_pid=
cleanup() {
  exec 7>&- 2>/dev/null || true
  for pid in "$tillview_pid" "$ecrsim_pid" "$bus_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  if [ -n "${ecrsim_log:-}" ]; then
    echo "ecrsim's log:"
    tail -n 20 "$ecrsim_log"
  fi
  # What the program itself said (a Qt abort, an exception) is most often the reason.
  if [ -n "${tillview_log:-}" ] && [ -f "$tillview_log" ]; then
    echo "tillview's log:"
    tail -n 20 "$tillview_log"
  fi
  [ -f "$work/now.png" ] && cp "$work/now.png" "$artifacts/$(basename "$0" .sh)-failure.png"
  exit 1
}

# shellcheck source=tests/gui/wait_until.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

screenshot() { import -window root "$work/now.png"; }
screen_picture() { import -window root "$1"; }
# keep_drawn WINDOW FILE: FILE gets a picture of the window once it has been drawn and holds still,
# however long the drawing takes on a busy machine.
keep_drawn() {
  drawn_window=$1
  wait_until "the window is drawn for $(basename "$2")" settled window_picture "$2"
}
window_picture() {
  eval "$(xdotool getwindowgeometry --shell "$drawn_window")" &&
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$1"
}
# Dark pixels in a rectangle of the latest screenshot.
dark_pixels() {
  convert "$work/now.png" -crop "$3x$4+$((window_x + $1))+$((window_y + $2))" +repage \
    -colorspace Gray -threshold 40% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
# One pixel of the latest screenshot as "r g b".
pixel() {
  convert "$work/now.png" -crop "1x1+$((window_x + $1))+$((window_y + $2))" +repage \
    -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# The panel alone, cut from the latest screenshot.
save_panel() {
  convert "$work/now.png" -crop "640x472+$window_x+$window_y" +repage "$1"
}
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

# Waits for the panel's window, notes where it lies and gives it the focus (no window manager runs
# here), which activates it.
find_window() { window=$(xdotool search --onlyvisible --name "ARCO" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
wait_for_panel() {
  wait_until "the panel window appears" find_window
  eval "$(xdotool getwindowgeometry --shell "$window")"
  window_x=$X
  window_y=$Y
  xdotool windowfocus "$window"
  started() { screenshot && [ "$(pixel 300 110)" = "192 192 192" ]; }
  wait_until "the start-up paints the display light grey" started
}

# ecrsim on a new pseudo-terminal, its commands read from a pipe and its log kept in
# $work/ecrsim-<n>.log. The register is reached under the stable name $work/register, which is
# pointed at the new pseudo-terminal, as a /dev/serial/by-id name points at a plugged-in adapter.
ecrsim_count=0
start_ecrsim() {
  ecrsim_count=$((ecrsim_count + 1))
  ecrsim_log=$work/ecrsim-$ecrsim_count.log
  rm -f "$work/ecrsim-commands"
  mkfifo "$work/ecrsim-commands"
  "$ecrsim" --pty <"$work/ecrsim-commands" >"$ecrsim_log" 2>&1 &
  ecrsim_pid=$!
  exec 7>"$work/ecrsim-commands"
  announced() { grep -q '^ecrsim: register on ' "$ecrsim_log"; }
  wait_until "ecrsim makes its pseudo-terminal" announced
  ln -sfn "$(sed -n 's/^ecrsim: register on //p' "$ecrsim_log")" "$work/register"
}
# Quits ecrsim: its pseudo-terminal goes, as an adapter pulled out, and the stable name with it
# (left behind, it would point at a pseudo-terminal number that any process may be given next).
stop_ecrsim() {
  rm -f "$work/register"
  echo quit >&7
  exec 7>&-
  wait "$ecrsim_pid" 2>/dev/null || true
  ecrsim_pid=
}
# Everything the PC wrote to the current ecrsim, joined.
keys_received() {
  sed -n 's/^PC -> register: //p' "$ecrsim_log" | tr -d '\n'
}
