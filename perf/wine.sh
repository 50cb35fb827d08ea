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
. "$HERE/measure.sh"
build_targets incline-lab incline-lab-script floor-window perf-probe
WINEPREFIX="$(bash "$ROOT/tools/wine-prefix.sh")"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINE="$(command -v wine)"

# An Xvfb of our own, as the real-window tests start it (their helper cleans it up).
. "$ROOT/tests/e2e/xserver.sh"
e2e_begin "$BUILD/incline-lab"
TMP="$E2E_TMP"
trap 'wineserver -k 2>/dev/null; e2e_cleanup' EXIT

# The first frame as the scripted runner draws it, and its raw pixels for the floor.
printf 'shot %s\n' "$TMP/first.png" | "$BUILD/incline-lab-script" >/dev/null
"$BUILD/floor-window" --dump "$TMP/first.png" "$TMP/first.raw"
start_xvfb 1920x1080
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
for f in linux wine floor; do
  grep -q frame_ms "$TMP/$f" || { echo "wine.sh: $f never showed its frame" >&2; cat "$TMP/$f" >&2; exit 1; }
done
echo "exec -> first complete frame under Xvfb, median of $RUNS runs each (ms):"
# Medians of each program's map_ms and frame_ms, then the ratios.
for f in linux wine floor; do echo "$f $(field map_ms <"$TMP/$f" | median) $(field frame_ms <"$TMP/$f" | median)"; done |
  awk '{name[NR] = $1; map[NR] = $2; frame[NR] = $3}
       END {
         split("Linux incline-lab|incline-lab.exe under Wine|Win32 floor under Wine", label, "|")
         for (i = 1; i <= NR; i++) printf "  %-28s map %6.1f   first frame %6.1f\n", label[i], map[i], frame[i]
         printf "  ratio incline-lab.exe / Linux incline-lab: %.2f (target at most 1.5); / the Win32 floor: %.2f\n",
           frame[2] / frame[1], frame[2] / frame[3]
       }'

: >"$TMP/pull"
for _ in $(seq 5); do probe bench "$WINE" "$EXE" >>"$TMP/pull" || { echo "wine.sh: a run of the bench failed" >&2; exit 1; }; done
pull=$(field pull_ms <"$TMP/pull" | median)
echo "the pull up the board under Wine, click to \"высота\" enabled, 5 runs (ms): $(field pull_ms <"$TMP/pull" | sort -n | tr '\n' ' ')"
awk -v p="$pull" 'BEGIN {printf "  median %.1f ms (target at most 4650; floor 92 x 50 = 4600): %.2f ms a paced step besides its sleep\n", p, (p - 4600) / 92}'
