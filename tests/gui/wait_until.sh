# shellcheck shell=bash
# Sourced by the tests of the real program under an X server or a Wayland compositor.
#
# wait_until WHAT COMMAND...: repeats COMMAND every tenth of a second until it holds, or calls the
# test's own `fail` with WHAT once `patience` seconds have passed. Each wait ends as soon as what
# it waits for is there; the bound is reached only by a hang. It is a minute, not seconds, as the
# tests run beside other builds on a few cores, where a window may take seconds to show.
patience=60
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + patience))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what (not within ${patience}s)"
    sleep 0.1
  done
}

# settled SHOT FILE: takes a picture with the command SHOT (which writes FILE) until two pictures
# in a row are the same and show more than one colour: the window has been drawn and holds still,
# however long the drawing took. For the pictures kept as artefacts.
settled() {
  local shot=$1 file=$2
  "$shot" "$file" || return 1
  if [ -f "$file.before" ] && [ "$(convert "$file" -format '%k' info:)" -gt 1 ] &&
    compare -metric AE "$file" "$file.before" null: 2>/dev/null; then
    rm -f "$file.before"
    return 0
  fi
  mv "$file" "$file.before"
  return 1
}
