#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine on Xvfb, watched by the probe of perf/startup.sh and
# perf/real_window.sh (perf-probe):
# - exec -> first complete frame, alternately in one Xvfb: the Linux program, the Windows
#   program under Wine, and floor-window-win32 under Wine (the first frame in a bare Win32
#   window: the floor of any start under Wine);
# - the pull up the board ("движение тела", 92 paced steps of 50 ms) from its click until
#   "высота" is enabled, in the Windows program under Wine.
#
#   perf/wine.sh [RUNS]      (default 11; the Linux build in build/release, the Windows one in
#                             build/windows and dist/windows from tools/build-windows.sh)
#
# The prefix is tools/wine-prefix.sh's; its Wine server is kept running between the runs, as on
# Windows the system's own part of a start is there already.
set -eu
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$HERE/.."
RUNS="${1:-11}"
BUILD="$ROOT/build/release"
EXE="$ROOT/dist/windows/incline-lab.exe"
FLOOR="$ROOT/build/windows/floor-window-win32.exe"
for f in "$EXE" "$FLOOR"; do
  [ -f "$f" ] || { echo "wine.sh: $f is missing; run tools/build-windows.sh" >&2; exit 2; }
done
cmake --build "$BUILD" --target incline-lab incline-lab-script floor-window perf-probe >/dev/null ||
  { echo "wine.sh: cannot build in $BUILD (configure it first: cmake --preset release)" >&2; exit 2; }
WINEPREFIX="$(bash "$ROOT/tools/wine-prefix.sh")"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINE="$(command -v wine)"

TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-wine.XXXXXX")"
XVFB_PID=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

# The first frame as the scripted runner draws it, and its raw pixels for the floor.
printf 'shot %s\n' "$TMP/first.png" | "$BUILD/incline-lab-script" >/dev/null
"$BUILD/floor-window" --dump "$TMP/first.png" "$TMP/first.raw"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$TMP/displayfd" >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$TMP/displayfd" ] && break; sleep 0.05; done
[ -s "$TMP/displayfd" ] || { echo "wine.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$TMP/displayfd")"
unset WAYLAND_DISPLAY
wineserver -p

probe() { timeout 60 "$BUILD/perf-probe" "$@"; }
start() { probe startup --expect "$TMP/first.png" "$@"; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run of each first, not counted: caches warm up, Wine's server starts.
start "$BUILD/incline-lab" >/dev/null
start "$WINE" "$EXE" >/dev/null
start "$WINE" "$FLOOR" "$TMP/first.raw" >/dev/null
: >"$TMP/linux" && : >"$TMP/wine" && : >"$TMP/floor"
for _ in $(seq "$RUNS"); do
  start "$BUILD/incline-lab" >>"$TMP/linux"
  start "$WINE" "$EXE" >>"$TMP/wine"
  start "$WINE" "$FLOOR" "$TMP/first.raw" >>"$TMP/floor"
done
echo "exec -> first complete frame under Xvfb, median of $RUNS runs each (ms):"
for f in linux wine floor; do
  case $f in linux) name="Linux incline-lab" ;; wine) name="incline-lab.exe" ;; floor) name="Win32 floor" ;; esac
  grep -q frame_ms "$TMP/$f" || { echo "wine.sh: $name never showed its frame" >&2; cat "$TMP/$f" >&2; exit 1; }
  printf '  %-18s map %6.1f   first frame %6.1f   (min %s, max %s)\n' "$name" \
    "$(field map_ms <"$TMP/$f" | median)" "$(field frame_ms <"$TMP/$f" | median)" \
    "$(field frame_ms <"$TMP/$f" | sort -n | head -n 1)" "$(field frame_ms <"$TMP/$f" | sort -n | tail -n 1)"
done
awk -v a="$(field frame_ms <"$TMP/wine" | median)" -v b="$(field frame_ms <"$TMP/linux" | median)" \
  -v c="$(field frame_ms <"$TMP/floor" | median)" \
  'BEGIN {printf "  ratio incline-lab.exe / Linux incline-lab: %.2f (target at most 1.5); / the Win32 floor: %.2f\n", a / b, a / c}'

: >"$TMP/pull"
for _ in $(seq 5); do probe bench "$WINE" "$EXE" >>"$TMP/pull" || { echo "wine.sh: a run of the bench failed" >&2; exit 1; }; done
pull=$(field pull_ms <"$TMP/pull" | median)
echo "the pull up the board under Wine, click to \"высота\" enabled, 5 runs (ms): $(field pull_ms <"$TMP/pull" | sort -n | tr '\n' ' ')"
awk -v p="$pull" 'BEGIN {printf "  median %.1f ms (target at most 4650; floor 92 x 50 = 4600): %.2f ms a paced step besides its sleep\n", p, (p - 4600) / 92}'
