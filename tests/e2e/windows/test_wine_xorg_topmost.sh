#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The lesson is topmost while it is the active window, and only then: another program's window
# activated (Wine's Notepad standing in for a system dialog, a crash report or an installer's
# question) lies above it in the system's order, and the window manager no longer keeps the
# lesson above; activated again, the lesson is topmost again.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
PROBE="$(dirname "${3:-}")/win32-probe.exe"
[ -f "$PROBE" ] || fail "no win32-probe.exe beside the Windows runner: $PROBE"
probe() { wine "$PROBE" "$@" | tr -d '\r'; }
kept_above() { xprop -id "$WIN" _NET_WM_STATE | grep -c _NET_WM_STATE_ABOVE; }
start_on_xorg openbox
expect_eq "topmost while active" "$(probe topmost)" "1"
expect_eq "kept above by the window manager while active" "$(kept_above)" "1"

wine notepad >/dev/null 2>&1 &
OTHER_PID=$!
other="$(timeout "$WAIT_S" xdotool search --sync --onlyvisible --name 'Notepad' 2>/dev/null | head -n 1)"
[ -n "$other" ] || fail "Notepad did not show"
xdotool windowactivate --sync "$other" 2>/dev/null
sleep 0.5
expect_eq "topmost while another window is active" "$(probe topmost)" "0"
expect_eq "under the active window" "$(probe under)" "1"
expect_eq "kept above by the window manager meanwhile" "$(kept_above)" "0"

xdotool windowactivate --sync "$WIN" 2>/dev/null
sleep 0.5
expect_eq "topmost when active again" "$(probe topmost)" "1"
expect_eq "kept above again" "$(kept_above)" "1"
kill "$OTHER_PID" 2>/dev/null

press_key Escape
wait_exit
expect_eq "exit status" "$APP_RC" "0"
expect_display "display after Esc" "1920x1080"
