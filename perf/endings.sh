#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the endings of a lesson cost, in the real window under the Xorg dummy server (the
# real-window tests' server, tests/e2e/xserver.sh, which switches 1920x1080 to 1600x900):
# - the display guard's memory (VmRSS, and the part of it that is its own: RssAnon) and its
#   wake-ups (context switches) over IDLE_S seconds while the program runs with the recording
#   pointer bobbing (the program itself waking 20 times a second);
# - the time from SIGKILL of the program (during the pull up the board) to the display back at
#   1920x1080 with its millimetres, RUNS times, polled every 2 ms through xdpyinfo;
# - the worst delay of a close request with the bound of nested steps reached: "движение тела"
#   clicked 20 times at once (16 runs admitted), then Esc, until the program has ended.
#
#   perf/endings.sh [BUILD_DIR] [RUNS] [IDLE_S]      (defaults: build/release, 10, 5)
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-$HERE/../build/release}"
RUNS="${2:-10}"
IDLE_S="${3:-5}"
. "$HERE/measure.sh"
build_targets incline-lab x-other-client
. "$HERE/../tests/e2e/xserver.sh"
e2e_begin "$BUILD/incline-lab"
need_other_client
start_xorg_dummy
START="$(screen_physical)"
ms() { date +%s%3N; }
field() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$2/status"; }
switches() { echo $(($(field voluntary_ctxt_switches "$1") + $(field nonvoluntary_ctxt_switches "$1"))); }

echo "the display guard, while the program runs on the bench with the recording pointer bobbing:"
start_app
wait_window
GUARD="$(ps -o pid= --ppid "$APP_PID" | tr -d ' ')"
click_at $((412 + 95)) 634
sleep 0.3
run_step 0
g0="$(switches "$GUARD")" p0="$(switches "$APP_PID")"
sleep "$IDLE_S"
g1="$(switches "$GUARD")" p1="$(switches "$APP_PID")"
echo "  VmRSS $(field VmRSS "$GUARD") kB (its own, RssAnon: $(field RssAnon "$GUARD") kB; mapped files: $(field RssFile "$GUARD") kB)"
echo "  wake-ups over $IDLE_S s: guard $((g1 - g0)), program $((p1 - p0))"
kill -TERM "$APP_PID"
wait_exit

echo "SIGKILL during the pull up the board to the display back at $START:"
times=()
for _ in $(seq "$RUNS"); do
  start_app
  wait_window
  start_step2
  t0="$(ms)"
  kill -KILL "$APP_PID"
  until [ "$(screen_physical)" = "$START" ]; do
    [ $(($(ms) - t0)) -gt 5000 ] && { echo "endings.sh: not back within 5 s" >&2; exit 1; }
    sleep 0.002
  done
  times+=($(($(ms) - t0)))
  wait_exit
done 2>/dev/null
sorted="$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"
echo "  $RUNS runs (ms): $sorted (median $(printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'))"

echo "a close request with 16 runs of \"движение тела\" stacked:"
start_app
wait_window
start_step2
xdotool click --repeat 19 --delay 10 1  # the pointer is still on the button
sleep 0.2
t0="$(ms)"
press_key Escape
WAIT_S=300 wait_exit
echo "  Esc to the program's end: $(($(ms) - t0)) ms (exit status $APP_RC; 16 x 92 paced steps of 50 ms sleep = 73600 ms)"
