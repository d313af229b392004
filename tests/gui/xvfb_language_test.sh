#!/usr/bin/env bash
# The real program under a virtual X server in the desktop's language: in Italian (LANG and
# LANGUAGE), its usage mistake on standard error, the journal window's title (F12 on the panel),
# the device-error box's explanation and the port chooser's title are Italian, while the window's
# caption stays the register's; with LANG=C they are English, and so they are in the C locale
# whatever LANGUAGE lists, as gettext has it. The Italian panel menu, box and journal window are
# kept in the artefact folder (docs/panel-menu-it.png, docs/device-error-it.png and
# docs/journal-it.png are copies of them).
#
#   xvfb_language_test.sh <tillview program> <journal_day_maker> <shop folder> <artefact folder>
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

# A day of sales for the journal window, and a shop whose port does not open.
mkdir "$work/sales" "$work/no-port"
cp -r "$shop"/. "$work/sales"/
rm -f "$work/sales"/journal*.sqlite*
"$maker" "$work/sales" >/dev/null
echo 7 >"$work/no-port/porta"

# The language's environment, for env: none of the caller's leaks in.
language_environment() {
  case $1 in
    it) environment=(-u LC_ALL -u LC_MESSAGES LANG=it_IT.UTF-8 LANGUAGE=it) ;;
    en) environment=(-u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C) ;;
    c-with-language) environment=(-u LC_ALL -u LC_MESSAGES LANG=C LANGUAGE=it) ;;
  esac
}

stop_tillview() {
  kill "$tillview_pid" 2>/dev/null || true
  wait "$tillview_pid" 2>/dev/null || true
  tillview_pid=
}

window_named() { found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$found" ]; }
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }
# The device-error box has the panel's caption: the window of that caption that is not the panel.
box_shown() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --name "Registratore di Cassa" 2>/dev/null); do
    if [ "$(size_of "$candidate")" != 640x472 ]; then
      box=$candidate
      return 0
    fi
  done
  return 1
}
# A window's own picture, cut from the screen.
keep() { keep_drawn "$1" "$2"; }
windows_shown() { xdotool search --onlyvisible --pid "$tillview_pid" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(windows_shown)" -gt "$1" ]; }

# language | usage mistake | journal window | port chooser | the chooser's button in the box
cases=(
  "it|opzione non riconosciuta '--bogus'|Giornale di Tillview|la porta del registratore|alt+s"
  "en|unrecognized option '--bogus'|Tillview journal|the Register's Port|alt+c"
  "c-with-language|unrecognized option '--bogus'|Tillview journal|the Register's Port|alt+c"
)
for case in "${cases[@]}"; do
  IFS='|' read -r language mistake journal_title chooser_title choose_key <<<"$case"
  language_environment "$language"

  said=$(env "${environment[@]}" "$program" --bogus 2>&1 >/dev/null) && fail "--bogus is taken"
  [[ $said == "tillview: $mistake"* ]] || fail "$language: --bogus says: $said"

  # The panel on the simulated register; F12 opens the journal window.
  tillview_log=$artifacts/tillview-language-$language.log
  (cd "$work/sales" && exec env "${environment[@]}" REGILINK_COM2=sim \
    XDG_CONFIG_HOME="$work/config" "$program") >"$tillview_log" 2>&1 &
  tillview_pid=$!
  wait_for_panel
  if [ "$language" = it ]; then
    # The panel's menu, with its View size open, for the README.
    alone=$(windows_shown)
    xdotool mousemove --window "$window" 240 40 click 3
    wait_until "$language: a right click opens the panel's menu" more_windows_than "$alone"
    # Keys go to the menu once it has taken the keyboard, which it has by the time it is drawn.
    # View size by its letter: the entries above it come and go with the program's tasks.
    wait_until "$language: the menu is drawn" settled screen_picture "$work/now.png"
    xdotool key d
    wait_until "$language: D opens View size (Dimensione della vista)" more_windows_than \
      "$((alone + 1))"
    wait_until "$language: the menu is drawn" settled screen_picture "$work/now.png"
    save_panel "$artifacts/panel-menu-it.png"
    xdotool key Escape key Escape
  fi
  press_f12() {
    xdotool windowfocus "$window" key F12
    sleep 0.3
    window_named "$journal_title"
  }
  wait_until "$language: F12 opens the journal window named \"$journal_title\"" press_f12
  journal=$found
  if [ "$language" = it ]; then
    xdotool windowmove "$journal" 0 0
    keep "$journal" "$artifacts/journal-it.png"
  fi
  stop_tillview

  # The port does not open: the box explains why in the language, under the register's own
  # words, and its button opens the port chooser.
  (cd "$work/no-port" && exec env "${environment[@]}" REGILINK_COM7=/dev/tillview-missing-device \
    XDG_CONFIG_HOME="$work/config" "$program") >>"$tillview_log" 2>&1 &
  tillview_pid=$!
  wait_until "$language: the device-error box appears" box_shown
  if [ "$language" = it ]; then
    keep "$box" "$artifacts/device-error-it.png"
  fi
  open_chooser() {
    if box_shown; then xdotool windowfocus "$box" key "$choose_key" 2>/dev/null; fi
    sleep 0.3
    window_named "$chooser_title"
  }
  wait_until "$language: the box's button opens the port chooser named \"$chooser_title\"" \
    open_chooser
  stop_tillview
done

echo "PASS: Italian with LANG=it_IT.UTF-8 and LANGUAGE=it, English with LANG=C (LANGUAGE or not)"
