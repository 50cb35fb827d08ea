#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bench in the real window under Xvfb, watched by perf-probe through the server:
# - the pull up the board ("движение тела"), from its click until "высота" is enabled, RUNS
#   times: 92 paced steps of 50 ms sleep each, so what it takes beyond 92 such sleeps (as this
#   machine gives them: each wakes a little late, 0.2-0.3 ms on a shared VM), over 92, is a paced
#   step's real cost besides its sleep (the moves, composing, presenting, the wait for the server,
#   and the probe's 1 ms polling); and the CPU time it used (the scheduler's count), over 92;
# - the same beside floor-step, after each run: plain Xlib + pixman doing the pull's 92 steps with
#   the same pictures and rectangles and the same 50 ms waits, its CPU over 92 (the least that
#   composing those pixels from those pictures takes on this machine); and over IDLE_S seconds,
#   floor-step --bob: a wake-up at each of the recording pointer's frame intervals and its
#   rectangle put;
# - over IDLE_S seconds each: the CPU and the wake-ups (context switches of all threads) on the
#   bench with the recording pointer hidden (before the weighing), with it bobbing (after it),
#   and on the procedure page while the pointer would bob on the hidden bench.
#
#   perf/real_window.sh [BUILD_DIR] [RUNS] [IDLE_S]      (defaults: build/release, 5, 10)
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-$HERE/../build/release}"
RUNS="${2:-5}"
IDLE_S="${3:-10}"
for t in Xvfb cmake; do
  command -v "$t" >/dev/null || { echo "real_window.sh: $t is not installed" >&2; exit 2; }
done
. "$HERE/measure.sh"
build_targets incline-lab perf-probe floor-step
BIN="$BUILD/incline-lab"
PROBE="$BUILD/perf-probe"
TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-step.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$TMP/displayfd" >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$TMP/displayfd" ] && break; sleep 0.05; done
[ -s "$TMP/displayfd" ] || { echo "real_window.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$TMP/displayfd")"
unset WAYLAND_DISPLAY

run() { timeout 120 "$PROBE" bench "$@" "$BIN" || { echo "real_window.sh: a run failed" >&2; exit 1; }; }
for _ in $(seq "$RUNS"); do
  run >>"$TMP/runs"
  "$PROBE" sleeps 92 50 >>"$TMP/sleeps"
  timeout 120 "$BUILD/floor-step" >>"$TMP/floor" || { echo "real_window.sh: floor-step failed" >&2; exit 1; }
done
run --idle "$IDLE_S" >"$TMP/idle"
timeout $((IDLE_S + 60)) "$BUILD/floor-step" --bob "$IDLE_S" >"$TMP/bob" || { echo "real_window.sh: floor-step failed" >&2; exit 1; }

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
pull=$(field pull_ms <"$TMP/runs" | median)
cpu=$(field pull_cpu_ms <"$TMP/runs" | median)
floor=$(field sleeps_ms <"$TMP/sleeps" | median)
echo "the pull up the board, click to \"высота\" enabled, $RUNS runs (ms): $(field pull_ms <"$TMP/runs" | sort -n | tr '\n' ' ')"
awk -v p="$pull" -v c="$cpu" -v f="$floor" 'BEGIN {
  printf "  median %.1f ms; 92 sleeps of 50 ms take %.1f ms on this machine (median, one after each run)\n", p, f
  printf "  %.2f ms a paced step besides its sleep (target at most 0.5); %.2f ms beyond 50 ms\n", (p - f) / 92, (p - 4600) / 92
  printf "  CPU %.1f ms over the pull: %.2f ms a paced step\n", c, c / 92 }'
stepfloor=$(field step_cpu_ms <"$TMP/floor" | median)
awk -v c="$cpu" -v f="$stepfloor" 'BEGIN {
  printf "  floor-step (plain Xlib + pixman, the same pixels): CPU %.2f ms a step (median); the program %.2f times it\n", f, c / 92 / f }'
r="$(cat "$TMP/idle")"
for state in hidden bobbing other_page; do
  awk -v s="$state" -v c="$(echo "$r" | field "${state}_cpu_ms")" -v w="$(echo "$r" | field "${state}_wakeups")" -v t="$IDLE_S" 'BEGIN {
    what = s == "hidden" ? "bench, pointer hidden" : s == "bobbing" ? "bench, pointer bobbing" : "procedure page, pointer bobbing on the bench"
    printf "  %-45s CPU %6.1f ms over %d s = %.3f%% of a core, %d wake-ups\n", what, c, t, c / (t * 10), w }'
done
awk -v c="$(field bob_cpu_ms <"$TMP/bob")" -v n="$(field bob_ticks <"$TMP/bob")" -v t="$IDLE_S" 'BEGIN {
  printf "  floor-step --bob (a wake-up and the pointer put, at its intervals) CPU %6.1f ms over %d s = %.3f%% of a core, %d ticks\n", c, t, c / (t * 10), n }'
echo "  (targets: no wake-up while nothing changes; at most 0.25% of a core while the pointer bobs)"
