# shellcheck shell=bash
# Sourced by the Xvfb tests.
#
# wait_until SECONDS WHAT COMMAND...: repeats COMMAND every tenth of a second until it holds, or
# calls the test's own `fail` with WHAT after SECONDS.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what (not within ${seconds}s)"
    sleep 0.1
  done
}
