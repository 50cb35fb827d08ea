#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start brings back a minimised lesson: the window manager has iconified the window
# (which, having no minimise box, does not report itself minimised to the program); the second
# start ends at once with status 0, and the lesson's window is shown again, the active window,
# topmost, the display still switched for it.
. "$(dirname "$0")/wine.sh"
wine_begin "$@"
PROBE="$(dirname "${3:-}")/win32-probe.exe"
[ -f "$PROBE" ] || fail "no win32-probe.exe beside the Windows runner: $PROBE"
probe() { wine "$PROBE" "$@" | tr -d '\r'; }
wm_state() { xprop -id "$WIN" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'; }
start_on_xorg openbox

xdotool windowminimize --sync "$WIN" 2>/dev/null
for _ in $(seq $((WAIT_S * 10))); do [ "$(wm_state)" = Iconic ] && break; sleep 0.1; done
expect_eq "the lesson's window after minimising" "$(wm_state)" "Iconic"

timeout "$WAIT_S" wine "$BIN" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.err"
expect_eq "exit status of the second start" "$?" "0"
for _ in $(seq $((WAIT_S * 10))); do [ "$(wm_state)" = Normal ] && break; sleep 0.1; done
expect_eq "the lesson's window after the second start" "$(wm_state)" "Normal"
active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *//p'; }
for _ in $(seq $((WAIT_S * 10))); do [ "$(($(active)))" = "$WIN" ] && break; sleep 0.1; done
expect_eq "the active window" "$(($(active)))" "$WIN"
expect_eq "topmost again" "$(probe topmost)" "1"
expect_display "display after the second start" "1600x900"

press_key Escape
wait_exit
expect_eq "exit status of the lesson" "$APP_RC" "0"
expect_display "display after the lesson closed" "1920x1080"
