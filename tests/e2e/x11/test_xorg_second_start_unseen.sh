#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start that finds a lesson it cannot bring forward says why on stderr, switches
# nothing and ends with status 0: the lesson stopped (SIGSTOP), and a lesson whose window is
# not shown (its claim held by a client that names no window, as a lesson starting).
. "$(dirname "$0")/../xserver.sh"
e2e_begin "$@"
start_xorg_dummy

note "--- the lesson stopped"
start_app
wait_window
kill -STOP "$APP_PID"
second_start_says "stopped" \
  "incline-lab: a lesson already runs on this display, but it is stopped (process $APP_PID) and cannot answer; nothing was switched"
kill -CONT "$APP_PID"
press_key Escape
expect_clean_end "exit status of the lesson" "display after the lesson"

note "--- a claim with no window named on it (a lesson starting)"
HOSTILE="$(dirname "$BIN")/x-hostile-owner"
[ -x "$HOSTILE" ] || skip "$HOSTILE is not built (cmake --build --preset release --target all)"
"$HOSTILE" hold _INCLINE_LAB_S0 >"$E2E_TMP/hold.out" 2>&1 &
HOLD=$!
for _ in $(seq 100); do grep -q ready "$E2E_TMP/hold.out" && break; sleep 0.05; done
xrandr --output "$(xrandr --current | awk '/ connected/ {print $1; exit}')" --mode 1600x900
second_start_says "starting" \
  "incline-lab: a lesson already runs on this display, but its window is not shown (the lesson is starting or closing); nothing was switched"
kill "$HOLD"
wait "$HOLD" 2>/dev/null || true
