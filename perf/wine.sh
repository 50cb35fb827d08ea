#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine on Xvfb, measured by the same scripts as the Linux one:
# - perf/startup.sh: exec -> first frame, the Windows program alternately in one Xvfb with the
#   Linux program given, then with a bare Win32 window (minimal-window-win32, the floor of any
#   start under Wine). startup.sh's own labels: "incline-lab" is the Windows program under Wine,
#   "minimal-window" the other one;
# - perf/real_window.sh: the pull up the board ("движение тела", 92 paced steps of 50 ms) from
#   its click until "высота" is enabled, and the CPU used while idle on the bench.
#
#   perf/wine.sh LINUX_PROGRAM [RUNS]     (the Windows files from tools/build-windows.sh)
#
# WINEPREFIX as tools/test-windows.sh makes it; its Wine server is kept running between runs,
# as it is on Windows for the system's own part.
set -eu
HERE="$(cd "$(dirname "$0")" && pwd)"
LINUX="${1:?usage: perf/wine.sh LINUX_PROGRAM [RUNS]}"
RUNS="${2:-11}"
EXE="$HERE/../dist/windows/incline-lab.exe"
[ -f "$EXE" ] || { echo "wine.sh: $EXE is missing; run tools/build-windows.sh" >&2; exit 2; }
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/incline-lab/$(wine --version | cut -d' ' -f1)}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
TMP="$(mktemp -d "${TMPDIR:-/tmp}/incline-wine.XXXXXX")"
trap 'wineserver -k 2>/dev/null; rm -rf "$TMP"' EXIT
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$(cd "$(dirname "$EXE")" && pwd)/incline-lab.exe" >"$TMP/incline-lab"
chmod +x "$TMP/incline-lab"
FLOOR="$HERE/../build/windows/minimal-window-win32.exe"
[ -f "$FLOOR" ] || { echo "wine.sh: $FLOOR is missing; run tools/build-windows.sh" >&2; exit 2; }
wineserver -p

echo "== start-up: incline-lab = Windows program under Wine, minimal-window = $LINUX"
ln -s "$(cd "$(dirname "$LINUX")" && pwd)/$(basename "$LINUX")" "$TMP/minimal-window"
bash "$HERE/startup.sh" "$TMP" "$RUNS"
echo "== start-up: incline-lab = Windows program under Wine, minimal-window = a bare Win32 window under Wine"
rm "$TMP/minimal-window" "$TMP/startup-probe.cpp"
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$(cd "$(dirname "$FLOOR")" && pwd)/minimal-window-win32.exe" >"$TMP/minimal-window"
chmod +x "$TMP/minimal-window"
bash "$HERE/startup.sh" "$TMP" "$RUNS"
echo "== the pull up the board, Windows program under Wine"
bash "$HERE/real_window.sh" "$TMP" 5 10
