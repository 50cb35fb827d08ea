#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long a paste from a misbehaving clipboard owner can hold the lesson, in the real window
# under the Xorg dummy server (tests/e2e/xserver.sh). For each owner of tests/support/
# hostile_owner.cpp (silent, incr32, trickle), RUNS times, in the cell Edit_h:
# - Ctrl+V and Esc sent together: the Esc waits behind the paste, so the time from the keys to
#   the program's end, less that of Esc alone (no paste), is the paste's own;
# - SIGTERM 0.5 s into a paste: the time from the signal to the program's end.
# The program's end is polled every 10 ms.
#
#   perf/hostile_paste.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 5)
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-$HERE/../build/release}"
RUNS="${2:-5}"
. "$HERE/measure.sh"
build_targets incline-lab x-hostile-owner
. "$HERE/../tests/e2e/xserver.sh"
e2e_begin "$BUILD/incline-lab"
start_xorg_dummy
HOSTILE="$BUILD/x-hostile-owner"
OWNER_PID=""
ms() { date +%s%3N; }
ended_after() {  # ms from $1 until the program has ended
  while kill -0 "$APP_PID" 2>/dev/null; do sleep 0.01; done
  wait "$APP_PID" 2>/dev/null
  APP_PID=""
  echo $(($(ms) - $1))
}
to_cell() {
  start_app
  wait_window
  click_at $((412 + 95)) 634
  sleep 0.3
  click_at 188 584
  press_key 7
}
owner() {
  "$HOSTILE" "$1" >"$E2E_TMP/owner.out" 2>&1 &
  OWNER_PID=$!
  for _ in $(seq 100); do grep -q ready "$E2E_TMP/owner.out" && return; sleep 0.05; done
  fail "the $1 owner did not start"
}
stats() { sort -n | awk '{v[NR] = $1} END {printf "median %d ms (min %d, max %d, %d runs)\n", v[int((NR + 1) / 2)], v[1], v[NR], NR}'; }

base=()
for _ in $(seq "$RUNS"); do
  to_cell
  t0="$(ms)"
  xdotool key Escape
  base+=("$(ended_after "$t0")")
done
BASE="$(printf '%s\n' "${base[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p")"
echo "Esc alone, to the program's end: $(printf '%s\n' "${base[@]}" | stats)"
for mode in silent incr32 trickle; do
  paste=() term=()
  for _ in $(seq "$RUNS"); do
    to_cell
    owner "$mode"
    t0="$(ms)"
    xdotool key ctrl+v Escape
    paste+=($(($(ended_after "$t0") - BASE)))
    kill "$OWNER_PID"; wait "$OWNER_PID" 2>/dev/null
    to_cell
    owner "$mode"
    xdotool key ctrl+v
    sleep 0.5
    t0="$(ms)"
    kill -TERM "$APP_PID"
    term+=("$(ended_after "$t0")")
    kill "$OWNER_PID"; wait "$OWNER_PID" 2>/dev/null
  done
  echo "$mode owner: the paste, Esc alone taken off: $(printf '%s\n' "${paste[@]}" | stats)"
  echo "$mode owner: SIGTERM 0.5 s into the paste, to the end: $(printf '%s\n' "${term[@]}" | stats)"
  [ "$(screen_size)" = 1920x1080 ] || echo "  display left at $(screen_size)"
done
