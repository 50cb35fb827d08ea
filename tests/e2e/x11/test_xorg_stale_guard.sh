#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A guard that wakes late gives back only its own lesson's switch. The first lesson's guard is
# stopped (SIGSTOP), the lesson killed; a second lesson starts, gives the display back from what
# the first left on the server and switches it again. The stale guard is then resumed:
# - while the second lesson runs: the display stays switched, the second lesson's mark stays on
#   the server, and its own guard still gives the display back when it is killed in turn;
# - after the second lesson's Esc: the display stays as that Esc left it.
# The server hands the second lesson's windows the ids the first one's had, so nothing but the
# mark on the switch can tell them apart.
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy
xrandr --fbmm 531x299
START="1920x1080 pixels (531x299 millimeters)"
expect_eq "display at start" "$(screen_physical)" "$START"

guard_of() { ps -o pid= --ppid "$1" | tr -d ' '; }
# Running, not a zombie left for its new parent to take.
alive() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null)"
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}
await_gone() {
  for _ in $(seq $((WAIT_S * 10))); do alive "$1" || return 0; sleep 0.1; done
  fail "$2 still runs after ${WAIT_S} s"
}
switch_mark() { xprop -root _INCLINE_LAB_SWITCH 2>&1; }

# A first lesson killed while its guard is stopped: the display left switched, the guard asleep.
stale_guard() {
  start_app
  wait_window
  expect_eq "display while the first lesson runs, $1" "$(screen_size)" "1600x900"
  STALE="$(guard_of "$APP_PID")"
  [ -n "$STALE" ] || fail "$1: no guard beside the first lesson"
  kill -STOP "$STALE"
  kill -KILL "$APP_PID"
  wait_exit
  sleep 0.5
  expect_eq "display with the first lesson killed and its guard stopped, $1" "$(screen_size)" "1600x900"
}

for when in "while the second lesson runs" "after the second lesson's Esc"; do
  note "--- the stale guard resumed $when"
  stale_guard "$when"
  start_app
  wait_window
  expect_eq "display while the second lesson runs, $when" "$(screen_size)" "1600x900"
  OWN="$(guard_of "$APP_PID")"
  MARK="$(switch_mark)"
  case "$MARK" in *"= 1600, 900, "*) ;; *) fail "the second lesson's mark on the server: $MARK" ;; esac

  if [ "$when" = "while the second lesson runs" ]; then
    kill -CONT "$STALE"
    await_gone "$STALE" "the stale guard"
    sleep 0.3
    expect_eq "display after the stale guard woke, $when" "$(screen_size)" "1600x900"
    expect_eq "the second lesson's mark after the stale guard woke" "$(switch_mark)" "$MARK"
    is_running || fail "the second lesson ended when the stale guard woke"
    # The second lesson's own guard still knows its switch.
    kill -KILL "$APP_PID"
    wait_exit
    await_gone "$OWN" "the second lesson's guard"
    expect_eq "display after the second lesson was killed too" "$(screen_physical)" "$START"
  else
    press_key Escape
    wait_exit
    expect_eq "exit status of the second lesson" "$APP_RC" "0"
    expect_eq "display after the second lesson's Esc" "$(screen_physical)" "$START"
    kill -CONT "$STALE"
    await_gone "$STALE" "the stale guard"
    sleep 0.3
    expect_eq "display after the stale guard woke, $when" "$(screen_physical)" "$START"
  fi
  expect_eq "the marks on the server, $when" "$(xprop -root _INCLINE_LAB_SAVED_MODE _INCLINE_LAB_SWITCH 2>&1 |
    grep -c 'not found')" "2"
done
