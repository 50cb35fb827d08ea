#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of incline-lab under Xvfb, side by side with its floor: floor-window, a plain Xlib +
# cairo program that draws the program's first frame into a window of the same size, once from
# the PNG that the scripted runner renders of it (decoding it stands for the drawing) and once
# from a raw dump of those pixels (nothing left to draw but the copy). Then the peak memory, and
# the CPU and wake-ups while the program idles on its title page.
#
#   perf/startup.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 21)
#
# The measured targets are built first (cmake --build BUILD_DIR --target ...). Exec -> first
# complete frame is taken by perf-probe: the clock starts before fork+exec and stops when four
# lines across the window show the expected frame. The two programs run alternately in one
# Xvfb, so whatever slows the machine slows both: once on all cores, once with the server, the
# probe and the program pinned to two cores (taskset -c 0,1).
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-$HERE/../build/release}"
RUNS="${2:-21}"
IDLE_S=5
for t in Xvfb taskset cmake; do
  command -v "$t" >/dev/null || { echo "startup.sh: $t is not installed" >&2; exit 2; }
done
. "$HERE/measure.sh"
build_targets incline-lab incline-lab-script floor-window perf-probe
BIN="$BUILD/incline-lab"
FLOOR="$BUILD/floor-window"
PROBE="$BUILD/perf-probe"

TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-perf.XXXXXX")"
XVFB_PID=""
stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  XVFB_PID=""
}
trap 'stop_xvfb; rm -rf "$TMP"' EXIT

# The first frame, as the scripted runner draws the window's client area at start.
printf 'shot %s\n' "$TMP/first.png" | "$BUILD/incline-lab-script" >/dev/null &&
  "$FLOOR" --dump "$TMP/first.png" "$TMP/first.raw" ||
  { echo "startup.sh: the scripted runner drew no frame" >&2; exit 2; }

# start_xvfb [PREFIX...]: an Xvfb of our own, run under PREFIX (taskset ...).
start_xvfb() {
  rm -f "$TMP/displayfd"
  "$@" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$TMP/displayfd" >"$TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$TMP/displayfd" ] && break; sleep 0.05; done
  [ -s "$TMP/displayfd" ] || { echo "startup.sh: Xvfb did not start" >&2; cat "$TMP/xvfb.log" >&2; exit 2; }
  export DISPLAY=":$(head -n 1 "$TMP/displayfd")"
}
unset WAYLAND_DISPLAY

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
PIN=()  # what the server, the probe and the programs run under
# probe [--idle S] PROGRAM [ARGS...]
probe() { timeout 60 "${PIN[@]}" "$PROBE" startup --expect "$TMP/first.png" "$@"; }
# Under Xvfb without a window manager the window has no frame: its client is 1600 x 720.
FLOOR_RUN=("$FLOOR" "$TMP/first.png" 1600 720)
RAW_RUN=("$FLOOR" "$TMP/first.raw" 1600 720)

# side_by_side LABEL [PREFIX...]
side_by_side() {
  local label="$1"
  shift
  PIN=("$@")
  start_xvfb "${PIN[@]}"
  # One run of each first, not counted: the page cache and the font cache warm up.
  probe "${FLOOR_RUN[@]}" >/dev/null
  probe "${RAW_RUN[@]}" >/dev/null
  probe "$BIN" >/dev/null
  : >"$TMP/lab" && : >"$TMP/png" && : >"$TMP/raw"
  for _ in $(seq "$RUNS"); do
    probe "${FLOOR_RUN[@]}" >>"$TMP/png"
    probe "${RAW_RUN[@]}" >>"$TMP/raw"
    probe "$BIN" >>"$TMP/lab"
  done
  PIN=()
  stop_xvfb
  for f in lab png raw; do
    grep -q frame_ms "$TMP/$f" || { echo "startup.sh: a program never showed its frame" >&2; cat "$TMP/$f" >&2; exit 1; }
  done
  echo "exec -> first complete frame, $label, median of $RUNS runs each (ms):"
  local f name
  for f in lab png raw; do
    case $f in lab) name=incline-lab ;; png) name="floor (PNG)" ;; raw) name="floor (raw)" ;; esac
    printf '  %-13s map %6.1f   first frame %6.1f   (min %s, max %s)\n' "$name" \
      "$(field map_ms <"$TMP/$f" | median)" "$(field frame_ms <"$TMP/$f" | median)" \
      "$(field frame_ms <"$TMP/$f" | sort -n | head -n 1)" "$(field frame_ms <"$TMP/$f" | sort -n | tail -n 1)"
  done
  awk -v a="$(field frame_ms <"$TMP/lab" | median)" -v b="$(field frame_ms <"$TMP/png" | median)" \
    -v c="$(field frame_ms <"$TMP/raw" | median)" \
    'BEGIN {printf "  ratio incline-lab / floor: %.2f against the PNG floor (target at most 1.5), %.2f against the raw one\n", a / b, a / c}'
}

side_by_side "all cores"
side_by_side "pinned to 2 cores (taskset -c 0,1)" taskset -c 0,1

start_xvfb
echo "On the title page for $IDLE_S s after the first frame, then SIGTERM:"
r=$(probe --idle "$IDLE_S" "$BIN")
printf '  incline-lab   CPU %s ms, wake-ups %s (target none)   peak RSS (VmHWM) %s kB (target at most 18432)   exit %s\n' \
  "$(echo "$r" | field idle_cpu_ms)" "$(echo "$r" | field idle_wakeups)" "$(echo "$r" | field hwm_kb)" \
  "$(echo "$r" | field exit)"
r=$(probe --idle "$IDLE_S" "${FLOOR_RUN[@]}")
printf '  floor-window  CPU %s ms, wake-ups %s   peak RSS (VmHWM) %s kB\n' \
  "$(echo "$r" | field idle_cpu_ms)" "$(echo "$r" | field idle_wakeups)" "$(echo "$r" | field hwm_kb)"

# The same peak as /usr/bin/time -v reports it, over a run that ends by Esc.
if [ -x /usr/bin/time ] && command -v xdotool >/dev/null; then
  /usr/bin/time -v -o "$TMP/time.txt" "$BIN" >/dev/null 2>&1 &
  tp=$!
  if timeout 20 xdotool search --sync --onlyvisible --name "7 класс" >/dev/null 2>&1; then
    sleep 1
    xdotool key Escape
  fi
  wait "$tp"
  echo "  /usr/bin/time -v incline-lab (ended by Esc, a key: the input method opened): $(grep 'Maximum resident' "$TMP/time.txt" | sed 's/^[[:space:]]*//')"
fi
